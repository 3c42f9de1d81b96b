/*
 * Shows one item through a view model that is set at construction and not replaced afterwards. The
 * click handlers return without waiting, each leaving its work to a detached task. Submitting
 * awaits the report on the view model's request and goes back one page only when that report
 * yields true; closing goes back without submitting anything.
 */
#include "items/pages/item_detail_page.h"

#include "items/pages/submission_report.h"
#include "platform/errors/errors.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"

namespace varrowick {

namespace ui = platform::ui;
using platform::rtti::ObjectPtr;
using platform::tasks::Task;

ItemDetailPage::ItemDetailPage() {
  BuildLayout();
  view_model_ = std::make_shared<ItemDetailViewModel>(std::make_shared<ItemRecord>());
  set_binding_context(view_model_);
}

ItemDetailPage::ItemDetailPage(std::shared_ptr<ItemDetailViewModel> view_model) {
  if (!view_model) {
    // Refused before any layout is built, because submit() uses view_model_ without a null check.
    throw platform::ArgumentNullError("view_model");
  }
  BuildLayout();
  view_model_ = std::move(view_model);
  set_binding_context(view_model_);
}

void ItemDetailPage::OnActionClicked(const ObjectPtr&, const std::shared_ptr<ui::EventArgs>&) {
  platform::tasks::fire_and_forget([this] { return submit(); }, "submitting an item");
}

// For a page that no shared_ptr owns, weak_from_this().lock() gives null and the submission still
// runs, where shared_from_this() would throw.
Task<void> ItemDetailPage::submit() {
  // The page may leave the screen while the request runs; the alert still comes.
  auto keep_alive = weak_from_this().lock();
  if (co_await report_submission(*this, view_model_->ExecuteRequestAsync())) {
    // Started rather than awaited, so submit() completes without waiting for the page to leave.
    platform::tasks::fire_and_forget([this] { return navigation().pop_async(); }, "leaving a submitted item");
  }
}

void ItemDetailPage::OnCloseClicked(const ObjectPtr&, const std::shared_ptr<ui::EventArgs>&) {
  platform::tasks::fire_and_forget([this] { return close(); }, "closing an item");
}

Task<void> ItemDetailPage::close() {
  co_await navigation().pop_async();
}

PLATFORM_RTTI_REGISTER(ItemDetailPage, "Varrowick.ItemDetailPage", "Varrowick") {
  type.base<ui::ContentPage>()
      .constructor()
      .constructor_with<std::shared_ptr<ItemDetailViewModel>>()
      .property("ViewModel", &ItemDetailPage::ViewModel)
      .method("BuildLayout", &ItemDetailPage::BuildLayout)
      .method("LoadLayoutAtRunTime", &ItemDetailPage::LoadLayoutAtRunTime)
      .method("OnActionClicked", &ItemDetailPage::OnActionClicked)
      .method("OnCloseClicked", &ItemDetailPage::OnCloseClicked);
}

}  // namespace varrowick
