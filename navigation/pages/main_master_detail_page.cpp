#include "navigation/pages/main_master_detail_page.h"

#include "navigation/viewmodels/menu_entry.h"
#include "platform/errors/errors.h"
#include "platform/log/log.h"
#include "platform/markup/object_ref.h"
#include "platform/rtti/builder.h"
#include "platform/ui/pages/navigation_page.h"

namespace varrowick {

MainMasterDetailPage::MainMasterDetailPage() {
  BuildLayout();
  // The list lives inside this page's tree: the handler must not keep the page alive.
  Menu->MenuList->item_selected.subscribe(
      [page = platform::markup::ObjectRef::to(*this)](
          platform::rtti::Object& sender, const platform::ui::SelectedItemChangedEventArgs& args) {
        if (auto* self = dynamic_cast<MainMasterDetailPage*>(page.get())) {
          self->OnMenuItemSelected(sender, args);
        }
      });
}

void MainMasterDetailPage::OnMenuItemSelected(platform::rtti::Object&,
                                              const platform::ui::SelectedItemChangedEventArgs& args) {
  auto entry = std::dynamic_pointer_cast<MenuEntry>(args.selected_item().object());
  if (!entry) {
    return;
  }
  if (entry->TargetType() == nullptr) {
    platform::log::warning("the page of menu entry '" + entry->Title() + "' is not part of the program");
    return;
  }
  auto page = std::dynamic_pointer_cast<platform::ui::Page>(entry->TargetType()->create_instance().object());
  // Nothing is caught here: a target that is no page leaves before the detail is replaced.
  if (!page) {
    throw platform::InvalidCastError("the target of menu entry '" + entry->Title() + "', '" +
                                     entry->TargetType()->full_name() + "', is not a page");
  }
  // After the page's constructor: the entry's title replaces any title the page gave itself.
  page->set_title(entry->Title());
  set_detail(std::make_shared<platform::ui::NavigationPage>(page));
  set_is_presented(false);
  Menu->MenuList->set_selected_item({});
}

PLATFORM_RTTI_REGISTER(MainMasterDetailPage, "Varrowick.MainMasterDetailPage", "Varrowick") {
  type.base<platform::ui::MasterDetailPage>()
      .constructor()
      .field("Menu", &MainMasterDetailPage::Menu)
      .method("BuildLayout", &MainMasterDetailPage::BuildLayout)
      .method("LoadLayoutAtRunTime", &MainMasterDetailPage::LoadLayoutAtRunTime);
}

}  // namespace varrowick
