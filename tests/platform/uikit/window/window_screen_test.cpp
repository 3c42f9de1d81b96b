#include "platform/uikit/window/window_screen.h"

#include <gtest/gtest.h>

#include "platform/tasks/detached.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/services/alerts.h"
#include "tests/platform/uikit/window/support/window_fixture.h"

namespace platform::uikit::window::testing {
namespace {

class WindowScreenTest : public WindowFixture {
 protected:
  Point row_centre(int row) {
    auto bounds = screen_bounds(*gallery->list);
    return {bounds.x + bounds.width / 2, bounds.y + 44.0 * row + 22};
  }
  double scroll_of_list() { return gallery->list->scroll_y(); }
};

TEST_F(WindowScreenTest, AClickTapsButtonsAndToolbarItemsAndFocusesEntries) {
  click(*gallery->button);
  EXPECT_EQ(gallery->clicks, 1);
  // The toolbar item sits at the bar's right end.
  click(Point{375 - 20, 22});
  EXPECT_EQ(gallery->toolbar_taps, 1);
  click(*gallery->user);
  EXPECT_TRUE(gallery->user->is_focused());
  EXPECT_EQ(screen->focused(), gallery->user.get());
  // A press that leaves the button before it ends does not click.
  screen->pointer_down(centre_of(*gallery->button));
  screen->pointer_up(centre_of(*gallery->user));
  EXPECT_EQ(gallery->clicks, 1);
}

TEST_F(WindowScreenTest, TypingEditsTheFocusedEntryAndTabEnterMoveAndComplete) {
  click(*gallery->user);
  screen->text_input("ann");
  screen->text_input("é");
  screen->key(Key::backspace);
  EXPECT_EQ(gallery->user->text(), "ann");
  screen->key(Key::tab);
  redraw();
  EXPECT_TRUE(gallery->password->is_focused());
  EXPECT_FALSE(gallery->user->is_focused());
  screen->text_input("s3cret");
  EXPECT_EQ(gallery->password->text(), "s3cret");
  screen->key(Key::enter);
  EXPECT_EQ(gallery->completions, 1);
  // Tab wraps round; Shift+Tab goes back.
  screen->key(Key::tab);
  EXPECT_TRUE(gallery->user->is_focused());
  screen->key(Key::tab, true);
  EXPECT_TRUE(gallery->password->is_focused());
  // Text being composed shows but is not the entry's text until it is committed.
  screen->text_editing("ka");
  EXPECT_EQ(screen->interaction().composition, "ka");
  EXPECT_EQ(gallery->password->text(), "s3cret");
  screen->text_input("か");
  EXPECT_EQ(gallery->password->text(), "s3cretか");
  EXPECT_TRUE(screen->interaction().composition.empty());
  // A click elsewhere takes the focus away.
  click(Point{200, 60});
  EXPECT_EQ(screen->focused(), nullptr);
}

TEST_F(WindowScreenTest, AnAlertTakesThePointerUntilItsButtonOrEnterOrEscapeAnswersIt) {
  for (auto answer : {0, 1, 2}) {
    bool answered = false;
    auto ask = [](std::shared_ptr<ui::Page> page, bool& done) -> tasks::Task<void> {
      co_await page->display_alert("Saved", "Done.", "OK");
      done = true;
    };
    tasks::start_detached(ask(gallery->page, answered), "alert");
    redraw();
    click(*gallery->button);
    EXPECT_EQ(gallery->clicks, 0) << "the alert covers the page";
    if (answer == 0) {
      const HitRegion* button = nullptr;
      for (double y = 0; y < 667 && button == nullptr; y += 2) {
        if (auto* region = screen->hits().at({187, y}); region && region->kind == HitKind::alert_button) {
          button = region;
          click(Point{187, y + 4});
        }
      }
      ASSERT_NE(button, nullptr);
    } else {
      screen->key(answer == 1 ? Key::enter : Key::escape);
    }
    redraw();
    EXPECT_TRUE(answered) << answer;
    EXPECT_FALSE(ui::AlertService::instance().front());
  }
}

TEST_F(WindowScreenTest, ClickingARowSelectsItAndTheWheelScrollsTheListWithinItsContent) {
  gallery = make_gallery(40);
  // A stack gives the list all it asks for; a height request keeps it to part of the screen.
  gallery->list->set_height_request(300);
  toolkit.show(gallery->application);
  redraw();
  click(row_centre(2));
  EXPECT_EQ(gallery->list->selected_index(), 2);
  screen->wheel(row_centre(0), -3);
  redraw();
  EXPECT_DOUBLE_EQ(scroll_of_list(), 120);
  // The rows move with the scroll: 120 further down, the first row's centre falls on the fourth row.
  click(row_centre(0));
  EXPECT_EQ(gallery->list->selected_index(), 3);
  screen->wheel(row_centre(0), -1000);
  redraw();
  const double limit = 40 * 44.0 - 300;
  EXPECT_DOUBLE_EQ(scroll_of_list(), limit);
  screen->wheel(row_centre(0), 1000);
  EXPECT_DOUBLE_EQ(scroll_of_list(), 0);
}

TEST_F(WindowScreenTest, PullingTheListDownPastItsTopRefreshesIt) {
  // With the pointer: a short pull springs back, a long one refreshes.
  const auto start = row_centre(0);
  for (double distance : {30.0, 90.0}) {
    screen->pointer_down(start);
    for (double moved = 10; moved <= distance; moved += 10) {
      screen->pointer_move({start.x, start.y + moved});
    }
    screen->pointer_up({start.x, start.y + distance});
    redraw();
  }
  EXPECT_EQ(gallery->refreshes, 1);
  EXPECT_TRUE(gallery->list->is_refreshing());
  EXPECT_TRUE(screen->animating());
  gallery->list->end_refresh();
  redraw();
  // With the wheel (a touch-pad's two fingers) past the top.
  screen->wheel(start, 1);
  EXPECT_EQ(gallery->refreshes, 1);
  screen->wheel(start, 1);
  EXPECT_EQ(gallery->refreshes, 2);
  EXPECT_EQ(scroll_of_list(), 0);
}

TEST_F(WindowScreenTest, ARightClickOrALongPressOpensTheRowsContextActions) {
  screen->pointer_down(row_centre(1), PointerButton::secondary);
  redraw();
  ASSERT_TRUE(screen->interaction().context_menu);
  // The menu covers the page: a click on its action runs it for that row and closes the menu.
  const auto at = screen->interaction().context_menu->at;
  click(Point{at.x + 40, at.y + 22});
  EXPECT_EQ(gallery->chosen_actions, std::vector<std::string>{"Delete Row 1"});
  EXPECT_FALSE(screen->interaction().context_menu);

  screen->pointer_down(row_centre(3));
  screen->tick(screen->interaction().time + WindowScreen::kLongPressSeconds);
  redraw();
  ASSERT_TRUE(screen->interaction().context_menu);
  EXPECT_EQ(screen->interaction().context_menu->row, 3);
  screen->pointer_up(row_centre(3));
  EXPECT_EQ(gallery->list->selected_index(), -1) << "a long press does not select";
  screen->key(Key::escape);
  EXPECT_FALSE(screen->interaction().context_menu);
}

TEST_F(WindowScreenTest, TheBarsBackControlAndEscapeGoBack) {
  for (bool with_escape : {false, true}) {
    auto detail = std::make_shared<ui::ContentPage>();
    detail->set_title("Detail");
    tasks::start_detached(gallery->navigation->push_async(detail, false), "push");
    redraw();
    ASSERT_EQ(gallery->navigation->pages().size(), 2u);
    if (with_escape) {
      screen->key(Key::escape);
    } else {
      click(Point{20, 22});
    }
    redraw();
    EXPECT_EQ(gallery->navigation->pages().size(), 1u) << with_escape;
  }
}

TEST_F(WindowScreenTest, TheMenuControlOpensTheSideMenuAndTheDimmedDetailClosesIt) {
  auto master = std::make_shared<ui::ContentPage>();
  master->set_title("Menu");
  auto menu_page = std::make_shared<ui::MasterDetailPage>();
  menu_page->set_master(master);
  menu_page->set_detail(gallery->navigation);
  gallery->application->set_main_page(menu_page);
  redraw();
  click(Point{20, 22});
  EXPECT_TRUE(menu_page->is_presented());
  click(*gallery->button);
  EXPECT_EQ(gallery->clicks, 0) << "the menu lies above the page";
  EXPECT_TRUE(menu_page->is_presented());
  click(Point{360, 300});
  EXPECT_FALSE(menu_page->is_presented());
  click(Point{20, 22});
  screen->key(Key::escape);
  EXPECT_FALSE(menu_page->is_presented());
}

}  // namespace
}  // namespace platform::uikit::window::testing
