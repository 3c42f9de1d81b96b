#pragma once
// The shell form of the signed-in main page: a flyout with the side menu's header, the item list and
// the scan entry page as two flyout entries, and two menu items, one opening the help link and one
// signing out. The page is its own binding context. It also carries a route map that RegisterRoutes
// fills and hands to the toolkit's route registry.

#include <map>
#include <memory>
#include <string>

#include "platform/ui/binding/command.h"
#include "platform/ui/shell/shell.h"
#include "platform/ui/views/text_views.h"

namespace varrowick {

class ShellRootPage : public platform::ui::Shell {
  PLATFORM_RTTI_OBJECT(ShellRootPage)
 public:
  // Route text to page type; a page type is none when its module is not part of the program.
  using RouteMap = std::map<std::string, const platform::rtti::Type*>;

  ShellRootPage();

  void BuildLayout();
  void LoadLayoutAtRunTime();

  // Named element: the flyout header's label for the signed-in user's name.
  std::shared_ptr<platform::ui::Label> UserNameLabel;

  const RouteMap& Routes() const { return routes_; }
  // Puts the five routes into the map and registers each with the toolkit's route registry (a route
  // whose page is not part of the program is logged and left out of the registry).
  void RegisterRoutes();

  // A new command on every read; it signs out.
  std::shared_ptr<platform::ui::ICommand> SignOutCommand();
  // A new command on every read, over one shared action that opens its parameter as an address.
  std::shared_ptr<platform::ui::ICommand> OpenLinkCommand() const;

  // Runs the sign-out sequence at once; a failure is logged.
  void SignOut();

 private:
  RouteMap routes_;
};

}  // namespace varrowick
