/*
 * Drives a shell the way an application does: flyout entries are listed and chosen, menu items run
 * bound commands, pages are pushed and popped, and search handlers receive queries. The fixture
 * fills one shell with two contents and a menu item, makes it the main page and starts the
 * application. Separate tests cover the shell's lifetime, the route table and colours set by a
 * style. The helper classes are registered at the end, because templates and bindings reach them
 * through their type information.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tasks/main_loop.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/shell/routing.h"
#include "platform/ui/shell/shell.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui {
namespace {

// A shell that is its own binding context, as shells whose menu items bind to its commands are.
class CommandShell : public Shell {
  PLATFORM_RTTI_OBJECT(CommandShell)
 public:
  // Lets the items below the shell bind to its own properties: a menu item bound to "SignOut"
  // finds the property registered for this class.
  CommandShell() { set_binding_context_to_self(); }
  int sign_outs = 0;
  // Builds a new command on each call. The command holds a plain this, so it must not run after
  // the shell is gone; a shared pointer here would let the shell's own menu item keep the shell
  // alive.
  std::shared_ptr<ICommand> sign_out() {
    return std::make_shared<Command>([this] { ++sign_outs; });
  }
};

class TitledPage : public ContentPage {
  PLATFORM_RTTI_OBJECT(TitledPage)
 public:
  TitledPage() { set_title("made by template"); }
};

// Offers the letters of the query as suggestions and remembers the picked one.
class LetterSearch : public SearchHandler {
  PLATFORM_RTTI_OBJECT(LetterSearch)
 public:
  std::vector<std::string> queries;
  rtti::Value picked;

 protected:
  void on_query_changed(const std::string& old_value, const std::string& new_value) override {
    // Joins the old and new text, so a change from nothing to "ab" is recorded as ">ab".
    queries.push_back(old_value + ">" + new_value);
    std::vector<std::string> letters;
    for (char c : new_value) {
      letters.emplace_back(1, c);
    }
    // An empty query sets an empty value and not an empty list, which is why the test can check
    // items_source as false afterwards.
    set_items_source(new_value.empty() ? rtti::Value() : rtti::Value(letters));
  }
  void on_item_selected(const rtti::Value& item) override { picked = item; }
};

// Makes a content whose page comes from a TitledPage template. The icon's file name is built from
// the route and not from the title, so "scan" gives "scan.png".
std::shared_ptr<ShellContent> content(const std::string& title, const std::string& route) {
  auto made = std::make_shared<ShellContent>();
  made->set_title(title);
  made->set_route(route);
  made->set_icon(ImageSource::from_file(route + ".png"));
  made->set_content_template(std::make_shared<DataTemplate>(rtti::type_of<TitledPage>()));
  return made;
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto flyout = std::make_shared<FlyoutItem>();
    // Gives each section an entry of its own in the flyout, so the tests count three entries:
    // Items, Scan and Sign out.
    flyout->set_flyout_display_options(FlyoutDisplayOptions::AsMultipleItems);
    flyout->items().add(ShellSection::from(content("Items", "items")));
    flyout->items().add(ShellSection::from(content("Scan", "scan")));
    shell_->items().add(flyout);
    auto menu = std::make_shared<MenuItem>();
    menu->set_text("Sign out");
    menu->set_binding(MenuItem::CommandProperty, Binding::create("SignOut"));
    shell_->items().add(ShellItem::from(menu));
    app_->set_main_page(shell_);
    app_->send_start();
  }

  // Members are built in this order and destroyed in reverse, so the loop exists before the
  // application and the shell and is destroyed after these two pointers are released.
  tasks::MainLoop loop_;
  std::shared_ptr<Application> app_ = std::make_shared<Application>();
  std::shared_ptr<CommandShell> shell_ = std::make_shared<CommandShell>();
};

TEST_F(ShellTest, TheFlyoutListsContentsThenMenuItemsAndShowsTheFirstContent) {
  auto entries = shell_->flyout_entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].title, "Items");
  EXPECT_EQ(entries[1].title, "Scan");
  EXPECT_EQ(entries[1].icon->describe(), "file:scan.png");
  EXPECT_EQ(entries[2].title, "Sign out");
  auto first = shell_->current_page();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->title(), "made by template");
  EXPECT_TRUE(first->is_shown());
  shell_->choose(entries[1]);
  EXPECT_FALSE(first->is_shown());
  EXPECT_TRUE(shell_->current_page()->is_shown());
  // Both pages come from the same template type, yet each content has a page object of its own.
  EXPECT_NE(shell_->current_page(), first);
  // The steps lead from the shell to the flyout item, then to its section, then to the section's
  // content.
  EXPECT_EQ(shell_->current_item()->current_item()->current_item()->route(), "scan");
}

TEST_F(ShellTest, MenuItemsRunTheirCommandsAndPushesGoToTheCurrentSection) {
  EXPECT_EQ(shell_->binding_context().object(), shell_);
  shell_->choose(shell_->flyout_entries()[2]);
  EXPECT_EQ(shell_->sign_outs, 1);
  auto detail = std::make_shared<ContentPage>();
  loop_.run_until_complete(shell_->navigation().push_async(detail));
  EXPECT_EQ(shell_->current_page(), detail);
  // Counts the section's root page and the pushed one.
  EXPECT_EQ(shell_->navigation().navigation_stack().size(), 2u);
  loop_.run_until_complete(detail->navigation().pop_async());
  EXPECT_EQ(shell_->current_page()->title(), "made by template");
  // Item 1 wraps the menu item. Choosing its entry runs a command, but it cannot become the
  // current item.
  EXPECT_THROW(shell_->set_current_item(shell_->items().at(1)), InvalidOperationError);
}

TEST_F(ShellTest, SearchHandlersHearQueriesAndPicks) {
  auto search = std::make_shared<LetterSearch>();
  Shell::set_search_handler(*shell_->current_page(), search);
  search->input_query("ab");
  // Blanks are a query like other text and are not trimmed: three spaces give three suggestions.
  search->input_query("   ");
  ASSERT_EQ(search->queries, (std::vector<std::string>{">ab", "ab>   "}));
  EXPECT_EQ(rtti::items_of(search->items_source())->size(), 3u);
  search->input_query("");
  EXPECT_FALSE(search->items_source());
  // The suggestions were just cleared, so the pick is passed to the handler without being matched
  // against them.
  search->select_item(std::string("a"));
  EXPECT_EQ(search->picked.as<std::string>(), "a");
  EXPECT_EQ(Shell::search_handler(*shell_->current_page()), search);
}

TEST(ShellLifetimeTest, AShellThatIsItsOwnContextIsNotKeptAliveByIt) {
  std::weak_ptr<Shell> weak;
  {
    auto shell = std::make_shared<CommandShell>();
    auto menu = std::make_shared<MenuItem>();
    menu->set_binding(MenuItem::CommandProperty, Binding::create("SignOut"));
    shell->items().add(ShellItem::from(menu));
    // Shows that the binding has really fetched the command from the shell; otherwise the expiry
    // below would prove little.
    EXPECT_TRUE(menu->command());
    weak = shell;
  }
  // If the shell's binding context held a strong reference to the shell itself, the object would
  // outlive the block and this would fail.
  EXPECT_TRUE(weak.expired());
}

TEST(RoutingTest, RoutesMapToPageTypes) {
  // Routes are kept for the whole process, so the test clears them before and after.
  Routing::clear();
  Routing::register_route("detail", rtti::type_of<TitledPage>());
  EXPECT_EQ(Routing::route_type("detail"), &rtti::type_of<TitledPage>());
  EXPECT_EQ(Routing::route_type("other"), nullptr);
  EXPECT_THROW(Routing::register_route("", rtti::type_of<TitledPage>()), std::invalid_argument);
  EXPECT_EQ(Routing::routes(), std::vector<std::string>{"detail"});
  Routing::clear();
}

TEST(ShellColoursTest, NineColourSettingsCanBeSetByAStyleOnAnElement) {
  auto style = std::make_shared<Style>(rtti::type_of<Element>());
  auto settings = Shell::color_properties();
  ASSERT_EQ(settings.size(), 9u);
  for (const auto& setting : settings) {
    style->add_setter(setting, Color::Green);
  }
  auto item = std::make_shared<ShellContent>();
  // The settings are defined by Shell but are set here on a ShellContent, through a style that
  // targets the general Element type.
  item->set_style(style);
  for (const auto& setting : settings) {
    EXPECT_EQ(Shell::color(*item, *setting), Color::Green) << setting->name();
  }
}

}  // namespace

PLATFORM_RTTI_REGISTER(CommandShell, "Tests.Ui.CommandShell", "Tests.Ui") {
  // The bindings in the tests look the command up by this exact name.
  type.base<Shell>().constructor().property("SignOut", &CommandShell::sign_out);
}
PLATFORM_RTTI_REGISTER(TitledPage, "Tests.Ui.TitledPage", "Tests.Ui") {
  // The template knows only the type, so it needs a registered constructor to make the page.
  type.base<ContentPage>().constructor();
}
PLATFORM_RTTI_REGISTER(LetterSearch, "Tests.Ui.LetterSearch", "Tests.Ui") {
  type.base<SearchHandler>().constructor();
}

}  // namespace platform::ui
