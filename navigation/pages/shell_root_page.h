#pragma once
// The shell form of the signed-in main page: a flyout with the side menu's header, the item list and
// the scan entry page as two flyout entries, and two menu items, one opening the help link and one
// signing out. The page is its own binding context. It also carries a route map that RegisterRoutes
// fills and hands to the toolkit's route registry.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/binding/command.h"
#include "platform/ui/shell/shell.h"
#include "platform/ui/views/text_views.h"

namespace varrowick {

class ShellRootPage : public platform::ui::Shell {
  PLATFORM_RTTI_OBJECT(ShellRootPage)
 public:
  // Route text to page type, in the order the routes were added; a page type is none when its module is
  // not part of the program.
  using RouteMap = std::vector<std::pair<std::string, const platform::rtti::Type*>>;

  ShellRootPage();

  void BuildLayout();
  void LoadLayoutAtRunTime();

  // Named element: the flyout header's label for the signed-in user's name.
  std::shared_ptr<platform::ui::Label> UserNameLabel;

  const RouteMap& Routes() const { return routes_; }
  // Puts the five routes into the map (a route already there keeps its place and takes the new page type)
  // and registers each, in the map's order, with the toolkit's route registry (a route whose page is not
  // part of the program is logged and left out of the registry).
  void RegisterRoutes();

  // A new command on every read, over SignOutCommandAction.
  std::shared_ptr<platform::ui::ICommand> SignOutCommand();
  // A new command on every read, over the one shared action OpenUrlAction.
  std::shared_ptr<platform::ui::ICommand> OpenLinkCommand() const;

  // The sign-out command's action: ignores its parameter and signs out.
  void SignOutCommandAction(const platform::rtti::Value& parameter);
  // The link commands' action: opens its parameter, a text, as an address, and does not wait.
  static void OpenUrlAction(const platform::rtti::Value& parameter);

  // Runs the sign-out sequence at once; a failure is logged.
  void SignOut();

 private:
  RouteMap routes_;
};

}  // namespace varrowick
