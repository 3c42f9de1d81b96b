/*
 * Drives the item list from two collections: the shared one with the last loaded records, and the
 * one the view model currently shows. Filtering and resetting each hand the view model a new
 * collection built from the shared one, so a filter never narrows an earlier filter's result.
 * Tapping a row starts a detached task that clears the selection and pushes a detail page for the
 * record.
 */
#include "items/pages/items_page.h"

#include "items/pages/item_detail_page.h"
#include "items/pages/item_page_texts.h"
#include "items/viewmodels/title_search.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"

namespace varrowick {

namespace ui = platform::ui;
using platform::rtti::ObjectPtr;
using platform::tasks::Task;

ItemsPage::ItemsPage() {
  BuildLayout();
  view_model_ = std::make_shared<ItemsViewModel>();
  set_binding_context(view_model_);
}

void ItemsPage::OnShown() {
  // The collection on display decides, so a search that left no match also leads to a load at the
  // next appearance.
  if (view_model_->Items()->empty()) {
    view_model_->LoadCommand()->execute({});
  }
}

void ItemsPage::OnItemSelected(const ObjectPtr& sender,
                               const std::shared_ptr<ui::SelectedItemChangedEventArgs>& args) {
  auto record = args ? std::dynamic_pointer_cast<ItemRecord>(args->selected_item().object()) : nullptr;
  auto list = std::dynamic_pointer_cast<ui::ListView>(sender);
  // Also ends the second pass through this handler: open_item clears the selection, which raises
  // the event again without a record.
  if (!record || !list) {
    return;
  }
  // The lambda moves from this method's locals, so it must be called before fire_and_forget
  // returns; open_item's by-value parameters then own the list and the record while the push runs.
  platform::tasks::fire_and_forget([&] { return open_item(std::move(list), std::move(record)); },
                                   "opening an item");
}

Task<void> ItemsPage::open_item(std::shared_ptr<ui::ListView> list, ItemRecordPtr record) {
  // Clearing raises the selection event again, with no item.
  list->set_selected_item({});
  auto page = std::make_shared<ItemDetailPage>(std::make_shared<ItemDetailViewModel>(std::move(record)));
  co_await navigation().push_async(std::move(page));
}

void ItemsPage::OnInfoClicked(const ObjectPtr&, const std::shared_ptr<ui::EventArgs>&) {
  platform::tasks::fire_and_forget(
      [this] {
        return display_alert(std::string(kInfoAlertTitle), std::string(kInfoAlertMessage),
                             std::string(kAlertButtonText));
      },
      "showing the item list's information");
}

void ItemsPage::ApplySearchFilter(const ObjectPtr&, const std::shared_ptr<ui::TextChangedEventArgs>&) {
  const std::string& text = ItemSearch->text();
  // Clearing the text leaves the last matches in place; the full list returns once the search bar
  // loses focus, in ResetSearchFilter.
  if (text.empty()) {
    return;
  }
  // Searching the shared records lets a shorter text widen the list again: going from "box" back
  // to "bo" can bring back records that "box" had excluded.
  auto matches = records_with_title_containing(*ItemsViewModel::SharedItems(), text);
  view_model_->SetItems(std::make_shared<ItemCollection>(std::move(matches)));
}

void ItemsPage::ResetSearchFilter(const ObjectPtr&, const std::shared_ptr<ui::FocusEventArgs>&) {
  if (ItemSearch->text().empty()) {
    // The view model gets a collection object of its own, so adding or removing rows there does
    // not alter the shared one.
    view_model_->SetItems(std::make_shared<ItemCollection>(*ItemsViewModel::SharedItems()));
  }
}

PLATFORM_RTTI_REGISTER(ItemsPage, "Varrowick.ItemsPage", "Varrowick") {
  type.base<ui::ContentPage>()
      .constructor()
      .field("Root", &ItemsPage::Root)
      .field("ItemSearch", &ItemsPage::ItemSearch)
      .field("ItemList", &ItemsPage::ItemList)
      .method("BuildLayout", &ItemsPage::BuildLayout)
      .method("LoadLayoutAtRunTime", &ItemsPage::LoadLayoutAtRunTime)
      .method("OnShown", &ItemsPage::OnShown)
      .method("OnItemSelected", &ItemsPage::OnItemSelected)
      .method("OnInfoClicked", &ItemsPage::OnInfoClicked)
      .method("ApplySearchFilter", &ItemsPage::ApplySearchFilter)
      .method("ResetSearchFilter", &ItemsPage::ResetSearchFilter);
}

}  // namespace varrowick
