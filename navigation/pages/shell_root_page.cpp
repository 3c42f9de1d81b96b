/*
 * Shows the stored user name in the shell's flyout, keeps the route map and supplies the commands
 * for signing out and opening links. As the page is its own binding context, bindings find both
 * commands as properties of the page. The sign-out command runs through SignOutCommandAction and
 * SignOut to the shared sign_out_or_log, while the link command calls the static OpenUrlAction
 * directly. Routes() is empty until RegisterRoutes has run, which the constructor does not do.
 */
#include "navigation/pages/shell_root_page.h"

#include <algorithm>

#include "core/data/stored_settings.h"
#include "navigation/navigation_texts.h"
#include "navigation/page_types.h"
#include "navigation/pages/login_page.h"
#include "navigation/pages/static_pages.h"
#include "navigation/sign_out.h"
#include "platform/log/log.h"
#include "platform/markup/object_ref.h"
#include "platform/prefs/preferences_store.h"
#include "platform/rtti/builder.h"
#include "platform/ui/shell/routing.h"
#include "platform/uri/uri_launcher.h"

namespace varrowick {
ShellRootPage::ShellRootPage() {
  BuildLayout();
  // Without ownership: an owning pointer here would make the page own itself.
  set_binding_context(platform::markup::value_of(*this));
  // BuildLayout must have set the label by now. The name is read once, so a later change in the
  // preferences does not reach it.
  UserNameLabel->set_text(platform::prefs::application_preferences().get_text(UserNameKey, ""));
}

void ShellRootPage::RegisterRoutes() {
  // Pages whose classes are included here come from type_of and cannot be null. Those looked up by
  // name can be, and the null is kept so that the second loop can log the route.
  const std::pair<std::string_view, const platform::rtti::Type*> table[] = {
      {kSignInRoute, &platform::rtti::type_of<LoginPage>()},
      {kItemListRoute, find_page_type(kItemsPageTypeName)},
      {kItemDetailRoute, find_page_type(kItemDetailPageTypeName)},
      {kAboutRoute, &platform::rtti::type_of<StaticPage1>()},
      {kScanEntryRoute, find_page_type(kScanEntryPageTypeName)},
  };
  for (const auto& [route, type] : table) {
    // Only the route text is compared, so a second call finds each route again and updates it in
    // place, adding no entries.
    auto same = std::ranges::find(routes_, route, &RouteMap::value_type::first);
    if (same != routes_.end()) {
      same->second = type;
    } else {
      // The map owns its text: a std::string is made from the view.
      routes_.emplace_back(route, type);
    }
  }
  // This walks the whole map, so a repeated call registers every route with a page type again.
  for (const auto& [route, type] : routes_) {
    if (type == nullptr) {
      platform::log::warning("the page of route '" + route + "' is not part of the program");
      continue;
    }
    platform::ui::Routing::register_route(route, *type);
  }
}

std::shared_ptr<platform::ui::ICommand> ShellRootPage::SignOutCommand() {
  // Without ownership: the page is its own binding context, so its menu item holds the command.
  return std::make_shared<platform::ui::Command>(
      [page = platform::markup::ObjectRef::to(*this)](const platform::rtti::Value& parameter) {
        // The command can outlive the page; running it then does nothing.
        if (auto* self = dynamic_cast<ShellRootPage*>(page.get())) {
          self->SignOutCommandAction(parameter);
        }
      });
}

std::shared_ptr<platform::ui::ICommand> ShellRootPage::OpenLinkCommand() const {
  // The action is static and captures no page, so the command does not depend on this page's
  // lifetime.
  return std::make_shared<platform::ui::Command>(&ShellRootPage::OpenUrlAction);
}

void ShellRootPage::SignOutCommandAction(const platform::rtti::Value&) {
  SignOut();
}

void ShellRootPage::OpenUrlAction(const platform::rtti::Value& parameter) {
  // The type is tested before the text is read; a parameter that holds no std::string, such as a
  // number, is passed on as an empty address.
  platform::uri::open_uri(parameter.is<std::string>() ? parameter.as<std::string>() : std::string());
}

void ShellRootPage::SignOut() {
  sign_out_or_log("signing out from the shell");
}

PLATFORM_RTTI_REGISTER(ShellRootPage, "Varrowick.ShellRootPage", "Varrowick") {
  type.base<platform::ui::Shell>()
      .constructor()
      .field("UserNameLabel", &ShellRootPage::UserNameLabel)
      .property("SignOutCommand", &ShellRootPage::SignOutCommand)
      .property("OpenLinkCommand", &ShellRootPage::OpenLinkCommand)
      .method("RegisterRoutes", &ShellRootPage::RegisterRoutes)
      .method("SignOut", &ShellRootPage::SignOut)
      .method("SignOutCommandAction", &ShellRootPage::SignOutCommandAction)
      .static_method("OpenUrlAction", &ShellRootPage::OpenUrlAction)
      .method("BuildLayout", &ShellRootPage::BuildLayout)
      .method("LoadLayoutAtRunTime", &ShellRootPage::LoadLayoutAtRunTime);
}

}  // namespace varrowick
