#pragma once
// The side menu of the main page: the header with the signed-in user's name, the list of menu entries
// and the sign-out icon. Choosing an entry is the main page's business; the page only lists them.

#include <memory>

#include "navigation/viewmodels/menu_view_model.h"
#include "platform/ui/core/event_args.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/list_view.h"
#include "platform/ui/views/text_views.h"

namespace varrowick {

class MenuPage : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(MenuPage)
 public:
  MenuPage();

  void BuildLayout();
  void LoadLayoutAtRunTime();
  class MenuCellTemplate;

  // The menu list, for the main page to follow selections and clear them.
  std::shared_ptr<platform::ui::ListView> MenuList;

  // Named elements, in markup order.
  std::shared_ptr<platform::ui::Label> UserNameLabel;
  std::shared_ptr<platform::ui::ListView> MenuListView;

  // Runs the sign-out sequence at once; a failure is logged.
  void OnSignOutTapped(const platform::rtti::ObjectPtr& sender,
                       const std::shared_ptr<platform::ui::EventArgs>& args);
};

}  // namespace varrowick
