// The shell form of the main page and the list menu page, through the headless screen.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/data_record1.h"
#include "core/data/stored_settings.h"
#include "core/views/shared_values.h"
#include "navigation/navigation_texts.h"
#include "navigation/page_types.h"
#include "navigation/pages/list_menu_page.h"
#include "navigation/pages/login_page.h"
#include "navigation/pages/shell_root_page.h"
#include "navigation/pages/static_pages.h"
#include "platform/markup/handlers.h"
#include "platform/markup/markup_loader.h"
#include "platform/prefs/preferences_store.h"
#include "platform/ui/shell/routing.h"
#include "platform/uri/uri_launcher.h"
#include "tests/navigation/navigation_fixture.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;
using platform::prefs::application_preferences;

// Shows the shell and the list menu page on the headless screen and checks their entries,
// commands, routes and selection. Shell tests either show the shell in a signed-in application or
// make one directly when only its members matter. Addresses that would be opened are collected in
// a list instead. Routes and the markup provider are shared by the whole process, so the fixture
// clears the routes around each test, and the test that sets a provider removes it again.
class ShellRootPageTest : public testing::NavigationFixture {
 protected:
  // Cleared before as well as after, so a test can count on an empty route table whatever ran
  // earlier in the process.
  ShellRootPageTest() { ui::Routing::clear(); }
  ~ShellRootPageTest() override { ui::Routing::clear(); }

  std::shared_ptr<ShellRootPage> show_shell() {
    auto settings = application_preferences();
    settings.set_flag(SignedInFlagKey, true);
    settings.set_text(UserNameKey, "ada");
    settings.set_text(RequestValueKey, "token-ada");
    // Both the application and the shell are made after the settings are stored, so the flag and
    // the user name are there to be read.
    start_app();
    auto shell = std::make_shared<ShellRootPage>();
    // Showing the shell also makes it the application's main page, which the link and sign-out
    // tests rely on.
    screen_.show(shell);
    return shell;
  }
  std::vector<std::string> opened_;
  // Declared after the list it writes to, so it is destroyed first and its callback never meets a
  // destroyed list.
  platform::uri::ScopedOpener opener_{[this](const std::string& address) { opened_.push_back(address); }};
};

TEST_F(ShellRootPageTest, TheFlyoutListsTheTwoContentsThenTheTwoMenuItemsUnderTheMenusHeader) {
  auto shell = show_shell();
  EXPECT_EQ(shell->title(), "Varrowick stock");
  EXPECT_EQ(shell->UserNameLabel->text(), "ada");
  std::vector<std::string> titles;
  for (const auto& entry : shell->flyout_entries()) {
    titles.push_back(entry.title);
  }
  EXPECT_EQ(titles, (std::vector<std::string>{std::string(kItemListText), "Scan a barcode", "Help online",
                                              std::string(kSignOutText)}));
  EXPECT_EQ(&screen_.shown_page()->runtime_type(), find_page_type(kItemsPageTypeName));
  // The contents take the shell's colour style; the flyout item takes it implicitly.
  auto flyout = shell->items().at(0);
  // The content lies two levels below the flyout item. The styles are checked on both ends, the
  // title colour on the content and the background on the flyout item.
  auto content = flyout->items().at(0)->items().at(0);
  EXPECT_EQ(ui::Shell::color(*content, *ui::Shell::TitleColorProperty), kSharedColor);
  EXPECT_EQ(ui::Shell::color(*flyout, *ui::Shell::BackgroundColorProperty), ui::Color::from_hex("#51A54D"));
  EXPECT_EQ(content->route(), kItemListContentRoute);

  ASSERT_TRUE(screen_.open_menu());
  EXPECT_TRUE(screen_.find_text(kMenuHeaderText));
  EXPECT_TRUE(screen_.find_text("ada"));
}

TEST_F(ShellRootPageTest, TheLinkItemOpensTheHelpLinkAndTheShellStays) {
  auto shell = show_shell();
  auto* shown = screen_.shown_page();
  ASSERT_TRUE(screen_.open_menu());
  ASSERT_TRUE(screen_.tap_text("Help online"));
  EXPECT_EQ(opened_, std::vector<std::string>{std::string(kExternalLink)});
  // Unlike signing out, opening the link replaces neither the main page nor the page shown.
  EXPECT_EQ(app_->main_page(), shell);
  EXPECT_EQ(screen_.shown_page(), shown);
}

TEST_F(ShellRootPageTest, TheSignOutItemOpensAnEmptySignInPageAtOnce) {
  // Only a weak reference is kept: the returned pointer is gone at the end of this line, so the
  // shell can expire once it is replaced.
  std::weak_ptr<ShellRootPage> shell = show_shell();
  ASSERT_TRUE(screen_.open_menu());
  ASSERT_TRUE(screen_.tap_text(kSignOutText));
  ASSERT_TRUE(main_page_as<LoginPage>());
  EXPECT_TRUE(shell.expired());
  auto settings = application_preferences();
  // The defaults differ from the expected answers, so a key that was never written cannot pass for
  // one that was reset.
  EXPECT_FALSE(settings.get_flag(SignedInFlagKey, true));
  EXPECT_EQ(settings.get_text(UserNameKey, "none"), "");
  EXPECT_EQ(settings.get_text(RequestValueKey, ""), "token-ada");
}

TEST_F(ShellRootPageTest, RegisteringRoutesFillsTheEmptyMapWithFiveInTheOrderOfAddingAndRegistersEachOnce) {
  start_app();
  auto shell = std::make_shared<ShellRootPage>();
  EXPECT_TRUE(shell->Routes().empty());
  // Making the shell registers nothing; only the explicit call does.
  EXPECT_TRUE(ui::Routing::routes().empty());
  shell->RegisterRoutes();
  const ShellRootPage::RouteMap expected = {
      {std::string(kSignInRoute), &platform::rtti::type_of<LoginPage>()},
      {std::string(kItemListRoute), find_page_type(kItemsPageTypeName)},
      {std::string(kItemDetailRoute), find_page_type(kItemDetailPageTypeName)},
      {std::string(kAboutRoute), &platform::rtti::type_of<StaticPage1>()},
      {std::string(kScanEntryRoute), find_page_type(kScanEntryPageTypeName)},
  };
  EXPECT_EQ(shell->Routes(), expected);
  EXPECT_EQ(ui::Routing::routes().size(), 5u);
  for (const auto& [route, type] : expected) {
    // The shell's own map and the global table are checked separately, since registering has to
    // fill both.
    EXPECT_EQ(ui::Routing::route_type(route), type) << route;
  }
  // A second registration adds no route and keeps the order.
  shell->RegisterRoutes();
  // The second call meets routes that are already there, and the map still holds the same five.
  EXPECT_EQ(shell->Routes(), expected);
}

TEST_F(ShellRootPageTest, EveryReadOfACommandGivesANewCommand) {
  start_app();
  auto shell = std::make_shared<ShellRootPage>();
  // Both commands are alive while they are compared, so different pointers do mean different
  // objects.
  EXPECT_NE(shell->OpenLinkCommand(), shell->OpenLinkCommand());
  EXPECT_NE(shell->SignOutCommand(), shell->SignOutCommand());
  // The address comes from the command's parameter, not from the command itself.
  shell->OpenLinkCommand()->execute(platform::rtti::Value(std::string(kExternalLink)));
  EXPECT_EQ(opened_, std::vector<std::string>{std::string(kExternalLink)});
}

TEST_F(ShellRootPageTest, TheCommandsActionsAreMembersReachedByTheirNames) {
  start_app();
  auto shell = std::make_shared<ShellRootPage>();
  // Signing out replaces the main page, so the shell is put there first to make the change
  // visible.
  app_->set_main_page(shell);
  auto method = [](std::string_view name) -> const platform::rtti::MethodInfo* {
    // Searches the type's registered methods by name and accepts public ones only; null when none
    // matches.
    for (const auto* found : platform::rtti::type_of<ShellRootPage>().methods()) {
      if (found->name == name && found->is_public()) {
        return found;
      }
    }
    return nullptr;
  };
  const auto* open_url = method("OpenUrlAction");
  ASSERT_TRUE(open_url);
  EXPECT_TRUE(open_url->is_static);
  // A static method takes no target, hence the empty value; the sign-out action below needs the
  // shell itself.
  open_url->invoke({}, {platform::rtti::Value(std::string(kExternalLink))});
  EXPECT_EQ(opened_, std::vector<std::string>{std::string(kExternalLink)});

  const auto* sign_out = method("SignOutCommandAction");
  ASSERT_TRUE(sign_out);
  EXPECT_FALSE(sign_out->is_static);
  // The parameter is ignored.
  sign_out->invoke(platform::rtti::Value(shell), {platform::rtti::Value(std::string("ignored"))});
  EXPECT_TRUE(main_page_as<LoginPage>());
}

class ListMenuTest : public testing::NavigationFixture {};

TEST_F(ListMenuTest, MarkupLoadedAtRunTimeNamesTheSelectionActionAsTheListsHandler) {
  start_app();
  // The provider has to be in place before the page is made, because the page loads its layout
  // while being constructed. Any other type gets no text.
  platform::markup::MarkupLoader::set_markup_text_provider([](const platform::rtti::Type* type) {
    return type == &platform::rtti::type_of<ListMenuPage>()
               ? std::optional<std::string>(R"(<ContentPage xmlns="urn:varrowick:ui"
                 xmlns:x="urn:varrowick:markup" x:Class="Varrowick.ListMenuPage">
                   <ListView x:Name="MenuItemsListView" ItemSelected="OnItemSelected" />
                 </ContentPage>)")
               : std::nullopt;
  });
  auto page = std::make_shared<ListMenuPage>();
  platform::markup::MarkupLoader::set_markup_text_provider({});
  // The record holds the event, the handler's name and the type that declares it, so it shows that
  // the name in the markup was resolved on the page's own class.
  EXPECT_EQ(platform::markup::hooked_handlers(*page->MenuItemsListView),
            (std::vector<platform::markup::HandlerRecord>{
                {"ItemSelected", "OnItemSelected", &platform::rtti::type_of<ListMenuPage>()}}));
  screen_.show(page);
  ASSERT_TRUE(screen_.select_row(*page->MenuItemsListView, 1));
  // The hooked handler has run by now and has left the new selection in place.
  EXPECT_EQ(page->MenuItemsListView->selected_item(), page->entries()->items()[1]);
}

TEST_F(ListMenuTest, TwoRowsWithTheFirstSelectedAndChoosingAnotherOnlyMovesTheSelection) {
  start_app();
  auto page = std::make_shared<ListMenuPage>();
  screen_.show(page);
  EXPECT_EQ(page->title(), kMenuPageTitle);
  const auto& entries = page->entries()->items();
  // Stops the test on a wrong size, as both entries are read by index below.
  ASSERT_EQ(entries.size(), 2u);
  // The list holds generic values, so each must be unwrapped to its record before its fields can
  // be compared.
  EXPECT_EQ(entries[0].as<std::shared_ptr<DataRecord1>>()->Title, kItemListViewModelTitle);
  EXPECT_EQ(entries[1].as<std::shared_ptr<DataRecord1>>()->Title, kOpenLinkTitle);
  EXPECT_EQ(entries[1].as<std::shared_ptr<DataRecord1>>()->Id, 1);
  EXPECT_TRUE(screen_.find_text(kItemListViewModelTitle));
  EXPECT_TRUE(screen_.find_text(kOpenLinkTitle));
  // The first row is selected without any input. The choice below therefore uses the second row,
  // as choosing the first would change nothing.
  EXPECT_EQ(page->MenuItemsListView->selected_item(), entries[0]);

  ASSERT_TRUE(screen_.select_row(*page->MenuItemsListView, 1));
  EXPECT_EQ(page->MenuItemsListView->selected_item(), entries[1]);
  // The list menu does not navigate: it remains both the main page and the page shown.
  EXPECT_EQ(app_->main_page(), page);
  EXPECT_EQ(screen_.shown_page(), page.get());
}

TEST_F(ListMenuTest, TheShellPageIsTheMainPageOnlyWhenThatIsTheShell) {
  start_app();
  // With no stored sign-in the application starts on the sign-in page, so there is no shell to
  // return.
  EXPECT_EQ(ListMenuPage::ShellPage(), nullptr);
  auto shell = std::make_shared<ShellRootPage>();
  app_->set_main_page(shell);
  EXPECT_EQ(ListMenuPage::ShellPage(), shell);
}

}  // namespace
}  // namespace varrowick
