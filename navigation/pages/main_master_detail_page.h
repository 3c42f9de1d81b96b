#pragma once
// The main page while a user is signed in: the side menu beside a detail navigation stack, first rooted
// at the item list. Choosing a menu entry makes a new stack rooted at a fresh page of the entry's type
// the detail, and hides the menu.

#include <memory>

#include "navigation/pages/menu_page.h"
#include "platform/ui/core/event_args.h"
#include "platform/ui/pages/master_detail_page.h"

namespace varrowick {

class MainMasterDetailPage : public platform::ui::MasterDetailPage {
  PLATFORM_RTTI_OBJECT(MainMasterDetailPage)
 public:
  MainMasterDetailPage();

  void BuildLayout();
  void LoadLayoutAtRunTime();

  // The master page (a named element).
  std::shared_ptr<MenuPage> Menu;

  // Opens the chosen entry's page; anything that is no menu entry (a cleared selection) does nothing.
  // InvalidCastError, with the page left as it was, when the entry's target type is no page.
  void OnMenuItemSelected(platform::rtti::Object& sender,
                          const platform::ui::SelectedItemChangedEventArgs& args);
};

}  // namespace varrowick
