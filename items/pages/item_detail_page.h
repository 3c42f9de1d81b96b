#pragma once
// One stock item: its summary and details, its counted quantity with a button each way, and a toolbar
// item that submits it. A success alert is followed by leaving the page; a failure alert leaves it open.

#include <memory>

#include "items/viewmodels/item_detail_view_model.h"
#include "platform/ui/core/event_args.h"
#include "platform/ui/pages/page.h"

namespace varrowick {

class ItemDetailPage : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(ItemDetailPage)
 public:
  // Over a new, empty record (creation by type).
  ItemDetailPage();
  // ArgumentNullError for none.
  explicit ItemDetailPage(std::shared_ptr<ItemDetailViewModel> view_model);

  void BuildLayout();
  void LoadLayoutAtRunTime();

  const std::shared_ptr<ItemDetailViewModel>& ViewModel() const { return view_model_; }

  // The toolbar item: submits without waiting, then tells the user how it went (nothing while an earlier
  // submission still runs).
  void OnActionClicked(const platform::rtti::ObjectPtr& sender,
                       const std::shared_ptr<platform::ui::EventArgs>& args);
  // Leaves the page. Nothing on the page is wired to it.
  void OnCloseClicked(const platform::rtti::ObjectPtr& sender,
                      const std::shared_ptr<platform::ui::EventArgs>& args);

 private:
  platform::tasks::Task<void> submit();
  platform::tasks::Task<void> close();

  std::shared_ptr<ItemDetailViewModel> view_model_;
};

}  // namespace varrowick
