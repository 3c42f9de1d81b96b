/*
 * Turns search text into suggestions and a picked suggestion into a pushed detail page. The search
 * box's callbacks in the header forward to ApplyFilter and OnItemSelected. Each query takes the
 * current shared list from ItemsViewModel and filters that, so a load finished between two
 * keystrokes counts from the next query on.
 */
#include "items/pages/searchable_list_model.h"

#include "items/pages/item_detail_page.h"
#include "items/viewmodels/items_view_model.h"
#include "items/viewmodels/title_search.h"
#include "platform/errors/errors.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"
#include "platform/ui/pages/application.h"

namespace varrowick {

namespace ui = platform::ui;

namespace {

// Takes the record by value so that the coroutine owns it across the push. The view model built
// here edits that same shared record, not a copy.
platform::tasks::Task<void> open_item(ItemRecordPtr record) {
  auto* application = ui::Application::current();
  auto main_page = application != nullptr ? application->main_page() : nullptr;
  if (!main_page) {
    throw platform::InvalidOperationError("there is no main page to open the item on");
  }
  auto page = std::make_shared<ItemDetailPage>(std::make_shared<ItemDetailViewModel>(std::move(record)));
  co_await main_page->navigation().push_async(std::move(page));
}

}  // namespace

void SearchableListModel::ApplyFilter(const std::string&, const std::string& new_value) {
  // Holding the list here keeps it alive when a later load replaces the shared one. SharedItems is
  // never null, so the dereference below needs no check.
  SetSourceItems(ItemsViewModel::SharedItems());
  if (is_blank(new_value)) {
    set_items_source({});
    return;
  }
  // The query is not trimmed: "ap" finds both "Apple" and "Grape", while "ap " finds neither.
  set_items_source(
      std::make_shared<ItemCollection>(records_with_title_containing(*SourceItems(), new_value)));
}

void SearchableListModel::OnItemSelected(const platform::rtti::Value& item) {
  // The suggestions are records; anything else is no suggestion of this model.
  auto record = std::dynamic_pointer_cast<ItemRecord>(item.object());
  if (!record) {
    return;
  }
  platform::tasks::fire_and_forget([&] { return open_item(std::move(record)); }, "opening a found item");
}

PLATFORM_RTTI_REGISTER(SearchableListModel, "Varrowick.SearchableListModel", "Varrowick") {
  type.base<ui::SearchHandler>()
      .constructor()
      .property("AuxiliaryValue", &SearchableListModel::AuxiliaryValue,
                &SearchableListModel::SetAuxiliaryValue)
      .method("ApplyFilter", &SearchableListModel::ApplyFilter)
      .method("OnItemSelected", &SearchableListModel::OnItemSelected);
}

}  // namespace varrowick
