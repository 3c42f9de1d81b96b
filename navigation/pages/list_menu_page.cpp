/*
 * Builds a menu page whose list shows two records made in code. The constructor lays out the page,
 * fills the list, preselects the first record and then subscribes to selections. BuildLayout has
 * to run first, since the lines after it dereference MenuItemsListView. A later selection goes
 * from the list through the lambda to OnItemSelected. ShellPage stands apart from this and only
 * looks at the running application.
 */
#include "navigation/pages/list_menu_page.h"

#include <string>

#include "core/data/data_record1.h"
#include "navigation/navigation_texts.h"
#include "navigation/pages/shell_root_page.h"
#include "platform/markup/object_ref.h"
#include "platform/rtti/builder.h"
#include "platform/ui/pages/application.h"

namespace varrowick {
namespace {

// Copies the title into a new record, so the viewed text need not outlive the call.
platform::rtti::Value entry(std::string_view title, std::int32_t id) {
  auto record = std::make_shared<DataRecord1>();
  record->Title = std::string(title);
  record->Id = id;
  return platform::rtti::Value(record);
}

}  // namespace

ListMenuPage::ListMenuPage() {
  BuildLayout();
  // The ids follow the order of the list: 0 for the item list and 1 for the link.
  entries_ = std::make_shared<platform::rtti::Array>(
      platform::rtti::type_of<DataRecord1>(),
      std::vector{entry(kItemListViewModelTitle, 0), entry(kOpenLinkTitle, 1)});
  MenuItemsListView->set_items_source(platform::rtti::Value(entries_));
  // front() needs a non-empty array, which the two entries above guarantee.
  MenuItemsListView->set_selected_item(entries_->items().front());
  // Subscribed after the preselection, which therefore does not reach the action.
  // The list lives inside this page's tree: the handler must not keep the page alive.
  MenuItemsListView->item_selected.subscribe(
      [page = platform::markup::ObjectRef::to(*this)](
          platform::rtti::Object& sender, const platform::ui::SelectedItemChangedEventArgs& args) {
        // The cast gives null once the page is gone, and the event is then dropped.
        if (auto* self = dynamic_cast<ListMenuPage*>(page.get())) {
          // The arguments arrive by reference, so they are copied into the shared object that the
          // handler's signature asks for.
          self->OnItemSelected(platform::markup::value_of(sender).object(),
                               std::make_shared<platform::ui::SelectedItemChangedEventArgs>(args));
        }
      });
}

void ListMenuPage::OnItemSelected(const platform::rtti::ObjectPtr&,
                                  const std::shared_ptr<platform::ui::SelectedItemChangedEventArgs>& args) {
  [[maybe_unused]] const auto chosen = args ? args->selected_item() : platform::rtti::Value();
}

std::shared_ptr<platform::ui::Page> ListMenuPage::ShellPage() {
  auto* application = platform::ui::Application::current();
  auto main_page = application != nullptr ? application->main_page() : nullptr;
  // Types are compared by address, so a page whose class derives from ShellRootPage and has its
  // own registered type gives null, where a dynamic_cast would accept it.
  if (main_page == nullptr || &main_page->runtime_type() != &platform::rtti::type_of<ShellRootPage>()) {
    return nullptr;
  }
  return main_page;
}

PLATFORM_RTTI_REGISTER(ListMenuPage, "Varrowick.ListMenuPage", "Varrowick") {
  type.base<platform::ui::ContentPage>()
      .constructor()
      .field("MenuItemsListView", &ListMenuPage::MenuItemsListView)
      .static_property("ShellPage", &ListMenuPage::ShellPage)
      .method("BuildLayout", &ListMenuPage::BuildLayout)
      .method("LoadLayoutAtRunTime", &ListMenuPage::LoadLayoutAtRunTime)
      .method("OnItemSelected", &ListMenuPage::OnItemSelected);
}

}  // namespace varrowick
