/*
 * Drives pages through the headless screen as a user would, by typing, tapping and going back, and
 * compares what is then on screen with the text of a dump. The fixture gives each test its own
 * main loop, application and screen, while the dialog service and the pop-up stack are reached
 * through process-wide instances. Work that a tap starts as a detached task may still be pending
 * when the tap returns, so the tests call settle before they look at its result.
 */
#include "platform/headless/headless_screen.h"

#include <gtest/gtest.h>

#include "platform/dialogs/dialog_service.h"
#include "platform/popup/popup_page.h"
#include "platform/tasks/detached.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/shell/shell.h"
#include "tests/platform/ui/test_view_models.h"

namespace platform::ui::headless {
namespace {

using testing::Person;

// A sign-in form: two entries bound two-way and a framed label that runs a command when tapped.
std::shared_ptr<ContentPage> sign_in_page(const std::shared_ptr<Person>& model, int& taps) {
  auto page = std::make_shared<ContentPage>();
  page->set_title("Sign in");
  auto stack = std::make_shared<StackLayout>();
  auto user = std::make_shared<Entry>();
  user->set_automation_id("UserName");
  user->set_placeholder("User name");
  user->set_binding(Entry::TextProperty, Binding::create("Name"));
  auto password = std::make_shared<Entry>();
  password->set_placeholder("Password");
  password->set_is_password(true);
  auto frame = std::make_shared<Frame>();
  auto label = std::make_shared<Label>();
  label->set_text("Go");
  frame->set_content(label);
  auto gesture = std::make_shared<TapGestureRecognizer>();
  // The command keeps a reference to the caller's counter, which must outlive the page.
  gesture->set_command(std::make_shared<Command>([&taps] { ++taps; }));
  frame->gesture_recognizers().add(gesture);
  auto hidden = std::make_shared<Label>();
  hidden->set_text("secret");
  hidden->set_is_visible(false);
  for (const auto& view : std::vector<std::shared_ptr<View>>{user, password, frame, hidden}) {
    stack->children().add(view);
  }
  page->set_content(stack);
  // The binding above names only a path. The user entry finds the model through the context set
  // here on the page, which passes down the tree to it.
  page->set_binding_context(model);
  return page;
}

// The page is taken by value so that the coroutine itself keeps it alive while the alert is open.
// answered is a reference and must outlive the wait.
tasks::Task<void> ask(std::shared_ptr<Page> page, bool& answered) {
  co_await page->display_alert("Title", "Message", "OK");
  answered = true;
}

class HeadlessScreenTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the loop is there before the
  // application and the screen and goes after them.
  tasks::MainLoop loop_;
  std::shared_ptr<Application> app_ = std::make_shared<Application>();
  HeadlessScreen screen_;
};

TEST_F(HeadlessScreenTest, TypingTappingAndTheDumpOfAForm) {
  auto model = std::make_shared<Person>();
  int taps = 0;
  screen_.show(sign_in_page(model, taps));
  // The text to look for may be an automation id, as here, or a placeholder, as for the password
  // below.
  EXPECT_TRUE(screen_.type_into("UserName", "ann"));
  EXPECT_EQ(model->name(), "ann");
  auto* user = screen_.find_by_automation_id("UserName");
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(static_cast<VisualElement*>(user)->is_focused());
  EXPECT_TRUE(screen_.type_into("Password", "pw\u00e9"));
  // One field has the keyboard at a time.
  EXPECT_FALSE(static_cast<VisualElement*>(user)->is_focused());
  EXPECT_TRUE(screen_.tap_text("Go"));  // the label takes the tap of its frame's gesture
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(screen_.tap_text("secret"));  // hidden: not on screen
  // The typed password has three characters but four bytes in UTF-8, and three bullets show that
  // the mask counts characters. The frame and the stack get no line of their own, and the hidden
  // label is left out.
  EXPECT_EQ(screen_.dump(),
            "page ContentPage \"Sign in\"\n"
            "  entry \"ann\" placeholder \"User name\"\n"
            "  entry \"\u2022\u2022\u2022\" placeholder \"Password\" password\n"
            "  label \"Go\"\n");
  auto* go = screen_.find_text("Go");
  ASSERT_NE(go, nullptr);
  // A width above zero shows that the page has been laid out, although nothing is drawn.
  EXPECT_GT(static_cast<VisualElement*>(go)->width(), 0);
}

TEST_F(HeadlessScreenTest, AHandlerThatDropsItsPageLetsTheTapEndCleanly) {
  // Signing out replaces the main page from inside a tap: the tapped element's page goes while its
  // handler runs, and the element still runs its command after the handler.
  int commands = 0;
  auto command = std::make_shared<Command>([&commands] { ++commands; });
  // The event arguments are a generic parameter so that the same handler fits the tap, the button
  // and the toolbar item.
  auto replace_main_page = [&](rtti::Object&, const auto&) {
    app_->set_main_page(std::make_shared<ContentPage>());
  };
  auto page_with = [](std::shared_ptr<View> view) {
    auto page = std::make_shared<ContentPage>();
    page->set_content(std::move(view));
    return page;
  };
  std::weak_ptr<Page> dropped;

  auto frame = std::make_shared<Frame>();
  auto label = std::make_shared<Label>();
  label->set_text("Tap");
  frame->set_content(label);
  auto gesture = std::make_shared<TapGestureRecognizer>();
  gesture->set_command(command);
  gesture->tapped.subscribe(replace_main_page);
  frame->gesture_recognizers().add(gesture);
  auto page = page_with(frame);
  dropped = page;
  screen_.show(page);
  // The test must give up its own references, or they would keep the page and its elements alive
  // and the tap would not put their lifetime to the test. Only the weak pointer is left to watch
  // the page.
  page.reset();
  frame.reset();
  label.reset();
  gesture.reset();
  EXPECT_TRUE(screen_.tap_text("Tap"));
  EXPECT_TRUE(dropped.expired());

  auto button = std::make_shared<Button>();
  button->set_text("Click");
  button->set_command(command);
  button->clicked.subscribe(replace_main_page);
  page = page_with(button);
  dropped = page;
  screen_.show(page);
  page.reset();
  button.reset();
  EXPECT_TRUE(screen_.tap_text("Click"));
  EXPECT_TRUE(dropped.expired());

  auto item = std::make_shared<ToolbarItem>();
  item->set_text("Choose");
  item->set_command(command);
  item->clicked.subscribe(replace_main_page);
  page = std::make_shared<ContentPage>();
  page->toolbar_items().add(item);
  dropped = page;
  screen_.show(page);
  page.reset();
  item.reset();
  EXPECT_TRUE(screen_.tap_toolbar_item("Choose"));
  EXPECT_TRUE(dropped.expired());
  // One run each for the frame, the button and the toolbar item, though their pages had been
  // replaced by then.
  EXPECT_EQ(commands, 3);
}

TEST_F(HeadlessScreenTest, AlertsBlockInputUntilAnsweredAndTheLoadingIndicatorShows) {
  auto page = std::make_shared<ContentPage>();
  auto button = std::make_shared<Button>();
  button->set_text("Ask");
  bool answered = false;
  // The handler cannot wait for the answer, so it starts the question as a detached task. The task
  // runs up to the open alert and the tap returns with answered still false.
  button->clicked.subscribe(
      [&](rtti::Object&, const EventArgs&) { tasks::start_detached(ask(page, answered), "alert"); });
  page->set_content(button);
  screen_.show(page);
  EXPECT_TRUE(screen_.tap_text("Ask"));
  EXPECT_FALSE(screen_.tap_text("Ask"));  // the alert is in front
  dialogs::DialogService::instance().show_loading();
  EXPECT_TRUE(screen_.loading_shown());
  EXPECT_EQ(screen_.dump(),
            "page ContentPage \"\"\n"
            "  button \"Ask\"\n"
            "alert \"Title\" \"Message\" [OK]\n"
            "loading\n");
  EXPECT_TRUE(screen_.answer_alert());
  // Answering completes the alert; settling lets the waiting coroutine go on to set answered.
  screen_.settle();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(screen_.alert());
}

TEST_F(HeadlessScreenTest, ListsNavigationAndBack) {
  auto items = std::make_shared<ObservableCollection<Person>>();
  for (const char* name : {"Apple", "Pear"}) {
    auto p = std::make_shared<Person>();
    p->set_name(name);
    items->add(p);
  }
  auto list_page = std::make_shared<ContentPage>();
  list_page->set_title("Items");
  auto list = std::make_shared<ListView>();
  list->set_items_source(items);
  // The template makes a new cell for a row, and the label's binding takes the name from that
  // row's person.
  list->set_item_template(std::make_shared<DataTemplate>([]() -> rtti::ObjectPtr {
    auto cell = std::make_shared<ViewCell>();
    auto label = std::make_shared<Label>();
    label->set_binding(Label::TextProperty, Binding::create("Name"));
    cell->set_view(label);
    auto info = std::make_shared<MenuItem>();
    info->set_text("Info");
    cell->context_actions().add(info);
    return cell;
  }));
  list->item_selected.subscribe([&](rtti::Object&, const SelectedItemChangedEventArgs& args) {
    auto person = args.selected_item().as<std::shared_ptr<Person>>();
    // Clearing the selection below may raise this event again with no item. The cast then gives a
    // null pointer, and returning here keeps a second page from being pushed.
    if (!person) {
      return;
    }
    // With the selection cleared, the same row can be selected again after coming back. The last
    // check of this test relies on it.
    list->set_selected_item(rtti::Value());
    auto detail = std::make_shared<ContentPage>();
    detail->set_title(person->name());
    detail->toolbar_items().add(std::make_shared<ToolbarItem>());
    detail->toolbar_items().at(0)->set_text("Submit");
    tasks::start_detached(list_page->navigation().push_async(detail), "push");
  });
  list->set_is_pull_to_refresh_enabled(true);
  list_page->set_content(list);
  auto stack = std::make_shared<NavigationPage>(list_page);
  // The colour has six digits and no alpha; the dumps show it as #FF51A54D, fully opaque.
  stack->set_bar_background_color(Color::from_hex("#51A54D"));
  screen_.show(stack);
  EXPECT_EQ(screen_.dump(),
            "page ContentPage \"Items\"\n"
            "  bar \"Items\" background #FF51A54D text default\n"
            "  list 2 rows\n"
            "    row 0 [Info]\n"
            "      label \"Apple\"\n"
            "    row 1 [Info]\n"
            "      label \"Pear\"\n");
  // The pull leaves the list refreshing until its owner calls end_refresh, so both halves are
  // checked here.
  EXPECT_TRUE(screen_.pull_to_refresh(*list));
  EXPECT_TRUE(list->is_refreshing());
  list->end_refresh();
  EXPECT_TRUE(screen_.tap_text("Pear"));  // a tap on a row selects it
  // The push was started detached by the selection handler and has to finish before the new page
  // is the shown one.
  screen_.settle();
  EXPECT_EQ(screen_.shown_page()->title(), "Pear");
  // The bar now belongs to the second page: it takes that page's title, keeps the stack's colour
  // and gains a back mark that the root page did not have.
  EXPECT_EQ(screen_.dump(),
            "page ContentPage \"Pear\"\n"
            "  bar \"Pear\" background #FF51A54D text default back\n"
            "  toolbar \"Submit\"\n");
  EXPECT_TRUE(screen_.go_back());
  screen_.settle();
  EXPECT_EQ(screen_.shown_page(), list_page.get());
  // Only the root page is left, so there is nothing to go back to and the screen reports false.
  EXPECT_FALSE(screen_.go_back());
  EXPECT_FALSE(list->selected_item());
}

TEST_F(HeadlessScreenTest, MenusPopupsAndShellFlyouts) {
  auto main = std::make_shared<MasterDetailPage>();
  auto menu = std::make_shared<ContentPage>();
  menu->set_title("Menu");
  auto entry = std::make_shared<Label>();
  entry->set_text("Scan");
  menu->set_content(entry);
  main->set_master(menu);
  main->set_detail(std::make_shared<NavigationPage>(std::make_shared<ContentPage>()));
  screen_.show(main);
  // While the menu is closed, the master page does not count as on screen, so its label is not
  // found until open_menu.
  EXPECT_EQ(screen_.find_text("Scan"), nullptr);
  EXPECT_TRUE(screen_.open_menu());
  EXPECT_NE(screen_.find_text("Scan"), nullptr);

  auto popup_page = std::make_shared<popup::PopupPage>();
  auto close = std::make_shared<Button>();
  close->set_text("Close");
  close->clicked.subscribe([](rtti::Object&, const EventArgs&) {
    tasks::start_detached(popup::PopupNavigation::instance().pop_async(false), "close");
  });
  popup_page->set_content(close);
  // The test body can run the loop until the push is done. The button's handler above runs inside
  // a tap, so it only starts the pop, and settle finishes it.
  loop_.run_until_complete(popup::PopupNavigation::instance().push_async(popup_page, false));
  EXPECT_EQ(screen_.find_text("Scan"), nullptr);  // beneath the pop-up
  EXPECT_NE(screen_.dump().find("popup PopupPage \"\"\n  button \"Close\"\n"), std::string::npos);
  EXPECT_TRUE(screen_.tap_text("Close"));
  screen_.settle();
  // The stack is shared by the process, so a pop-up left here would also cover the pages shown
  // next.
  EXPECT_TRUE(popup::PopupNavigation::instance().popup_stack().empty());

  auto shell = std::make_shared<Shell>();
  auto content = std::make_shared<ShellContent>();
  content->set_title("Items");
  content->set_content(std::make_shared<ContentPage>());
  // The shell takes both kinds of entry through ShellItem: one that holds a page and one that only
  // runs a command. The flyout lists them alike, in the order they were added.
  shell->items().add(ShellItem::from(content));
  int signed_out = 0;
  auto sign_out = std::make_shared<MenuItem>();
  sign_out->set_text("Sign out");
  sign_out->set_command(std::make_shared<Command>([&] { ++signed_out; }));
  shell->items().add(ShellItem::from(sign_out));
  screen_.show(shell);
  EXPECT_TRUE(screen_.open_menu());
  EXPECT_NE(screen_.dump().find("flyout\n  item \"Items\"\n  item \"Sign out\"\n"), std::string::npos);
  EXPECT_TRUE(screen_.tap_text("Sign out"));
  EXPECT_EQ(signed_out, 1);
  // Choosing an entry also closes the flyout, even when it runs a command and shows no other page.
  EXPECT_FALSE(shell->flyout_is_presented());
}

}  // namespace
}  // namespace platform::ui::headless
