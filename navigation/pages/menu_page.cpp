#include "navigation/pages/menu_page.h"

#include "core/data/stored_settings.h"
#include "navigation/sign_out.h"
#include "platform/prefs/preferences_store.h"
#include "platform/rtti/builder.h"
#include "platform/ui/pages/navigation_page.h"

namespace varrowick {

MenuPage::MenuPage() {
  BuildLayout();
  set_binding_context(std::make_shared<MenuViewModel>());
  MenuList = MenuListView;
  // Read once: a later change of the stored name does not reach the label.
  UserNameLabel->set_text(platform::prefs::application_preferences().get_text(UserNameKey, ""));
  // The menu is shown beside the detail, never inside a navigation stack: no bar of its own.
  platform::ui::NavigationPage::set_has_navigation_bar(*this, false);
}

void MenuPage::OnSignOutTapped(const platform::rtti::ObjectPtr&,
                               const std::shared_ptr<platform::ui::EventArgs>&) {
  sign_out_or_log("signing out from the menu");
}

PLATFORM_RTTI_REGISTER(MenuPage, "Varrowick.MenuPage", "Varrowick") {
  type.base<platform::ui::ContentPage>()
      .constructor()
      .field("MenuList", &MenuPage::MenuList)
      .field("UserNameLabel", &MenuPage::UserNameLabel)
      .field("MenuListView", &MenuPage::MenuListView)
      .method("BuildLayout", &MenuPage::BuildLayout)
      .method("LoadLayoutAtRunTime", &MenuPage::LoadLayoutAtRunTime)
      .method("OnSignOutTapped", &MenuPage::OnSignOutTapped);
}

}  // namespace varrowick
