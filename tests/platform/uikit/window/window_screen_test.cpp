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
    auto bounds = screen_bounds(*gallery_->list);
    return {bounds.x + bounds.width / 2, bounds.y + 44.0 * row + 22};
  }
  double scroll_of_list() { return gallery_->list->scroll_y(); }
};

TEST_F(WindowScreenTest, AClickTapsButtonsAndToolbarItemsAndFocusesEntries) {
  click(*gallery_->button);
  EXPECT_EQ(gallery_->clicks, 1);
  // The toolbar item sits at the bar's right end.
  click(Point{375 - 20, 22});
  EXPECT_EQ(gallery_->toolbar_taps, 1);
  click(*gallery_->user);
  EXPECT_TRUE(gallery_->user->is_focused());
  EXPECT_EQ(screen_->focused(), gallery_->user.get());
  // A press that leaves the button before it ends does not click.
  screen_->pointer_down(centre_of(*gallery_->button));
  screen_->pointer_up(centre_of(*gallery_->user));
  EXPECT_EQ(gallery_->clicks, 1);
}

TEST_F(WindowScreenTest, TypingEditsTheFocusedEntryAndTabEnterMoveAndComplete) {
  click(*gallery_->user);
  screen_->text_input("ann");
  screen_->text_input("é");
  screen_->key(Key::Backspace);
  EXPECT_EQ(gallery_->user->text(), "ann");
  screen_->key(Key::Tab);
  redraw();
  EXPECT_TRUE(gallery_->password->is_focused());
  EXPECT_FALSE(gallery_->user->is_focused());
  screen_->text_input("s3cret");
  EXPECT_EQ(gallery_->password->text(), "s3cret");
  screen_->key(Key::Enter);
  EXPECT_EQ(gallery_->completions, 1);
  // Tab wraps round; Shift+Tab goes back.
  screen_->key(Key::Tab);
  EXPECT_TRUE(gallery_->user->is_focused());
  screen_->key(Key::Tab, true);
  EXPECT_TRUE(gallery_->password->is_focused());
  // Text being composed shows but is not the entry's text until it is committed.
  screen_->text_editing("ka");
  EXPECT_EQ(screen_->interaction().composition, "ka");
  EXPECT_EQ(gallery_->password->text(), "s3cret");
  screen_->text_input("か");
  EXPECT_EQ(gallery_->password->text(), "s3cretか");
  EXPECT_TRUE(screen_->interaction().composition.empty());
  // A click elsewhere takes the focus away.
  click(Point{200, 60});
  EXPECT_EQ(screen_->focused(), nullptr);
}

TEST_F(WindowScreenTest, AnAlertTakesThePointerUntilItsButtonOrEnterOrEscapeAnswersIt) {
  for (auto answer : {0, 1, 2}) {
    bool answered = false;
    auto ask = [](std::shared_ptr<ui::Page> page, bool& done) -> tasks::Task<void> {
      co_await page->display_alert("Saved", "Done.", "OK");
      done = true;
    };
    tasks::start_detached(ask(gallery_->page, answered), "alert");
    redraw();
    click(*gallery_->button);
    EXPECT_EQ(gallery_->clicks, 0) << "the alert covers the page";
    if (answer == 0) {
      const HitRegion* button = nullptr;
      for (double y = 0; y < 667 && button == nullptr; y += 2) {
        if (auto* region = screen_->hits().at({187, y}); region && region->kind == HitKind::AlertButton) {
          button = region;
          click(Point{187, y + 4});
        }
      }
      ASSERT_NE(button, nullptr);
    } else {
      screen_->key(answer == 1 ? Key::Enter : Key::Escape);
    }
    redraw();
    EXPECT_TRUE(answered) << answer;
    EXPECT_FALSE(ui::AlertService::instance().front());
  }
}

TEST_F(WindowScreenTest, ClickingARowSelectsItAndTheWheelScrollsTheListWithinItsContent) {
  gallery_ = make_gallery(40);
  // A height request keeps the list to part of the screen while it keeps to the start of its slot (a
  // filling list takes the slot the stack gives it).
  gallery_->list->set_height_request(300);
  gallery_->list->set_vertical_options(ui::LayoutOptions::Start);
  toolkit_.show(gallery_->application);
  redraw();
  click(row_centre(2));
  EXPECT_EQ(gallery_->list->selected_index(), 2);
  screen_->wheel(row_centre(0), -3);
  redraw();
  EXPECT_DOUBLE_EQ(scroll_of_list(), 120);
  // The rows move with the scroll: 120 further down, the first row's centre falls on the fourth row.
  click(row_centre(0));
  EXPECT_EQ(gallery_->list->selected_index(), 3);
  screen_->wheel(row_centre(0), -1000);
  redraw();
  const double limit = 40 * 44.0 - 300;
  EXPECT_DOUBLE_EQ(scroll_of_list(), limit);
  screen_->wheel(row_centre(0), 1000);
  EXPECT_DOUBLE_EQ(scroll_of_list(), 0);
}

TEST_F(WindowScreenTest, PullingTheListDownPastItsTopRefreshesIt) {
  // With the pointer: a short pull springs back, a long one refreshes.
  const auto start = row_centre(0);
  for (double distance : {30.0, 90.0}) {
    screen_->pointer_down(start);
    for (double moved = 10; moved <= distance; moved += 10) {
      screen_->pointer_move({start.x, start.y + moved});
    }
    screen_->pointer_up({start.x, start.y + distance});
    redraw();
  }
  EXPECT_EQ(gallery_->refreshes, 1);
  EXPECT_TRUE(gallery_->list->is_refreshing());
  EXPECT_TRUE(screen_->animating());
  gallery_->list->end_refresh();
  redraw();
  // With the wheel (a touch-pad's two fingers) past the top.
  screen_->wheel(start, 1);
  EXPECT_EQ(gallery_->refreshes, 1);
  screen_->wheel(start, 1);
  EXPECT_EQ(gallery_->refreshes, 2);
  EXPECT_EQ(scroll_of_list(), 0);
}

TEST_F(WindowScreenTest, ARightClickOrALongPressOpensTheRowsContextActions) {
  screen_->pointer_down(row_centre(1), PointerButton::Secondary);
  redraw();
  ASSERT_TRUE(screen_->interaction().context_menu);
  // The menu covers the page: a click on its action runs it for that row and closes the menu.
  const auto at = screen_->interaction().context_menu->at;
  click(Point{at.x + 40, at.y + 22});
  EXPECT_EQ(gallery_->chosen_actions, std::vector<std::string>{"Delete Row 1"});
  EXPECT_FALSE(screen_->interaction().context_menu);

  screen_->pointer_down(row_centre(3));
  screen_->tick(screen_->interaction().time + WindowScreen::kLongPressSeconds);
  redraw();
  ASSERT_TRUE(screen_->interaction().context_menu);
  EXPECT_EQ(screen_->interaction().context_menu->row, 3);
  screen_->pointer_up(row_centre(3));
  EXPECT_EQ(gallery_->list->selected_index(), -1) << "a long press does not select";
  screen_->key(Key::Escape);
  EXPECT_FALSE(screen_->interaction().context_menu);
}

TEST_F(WindowScreenTest, TheBarsBackControlAndEscapeGoBack) {
  for (bool with_escape : {false, true}) {
    auto detail = std::make_shared<ui::ContentPage>();
    detail->set_title("Detail");
    tasks::start_detached(gallery_->navigation->push_async(detail, false), "push");
    redraw();
    ASSERT_EQ(gallery_->navigation->pages().size(), 2u);
    if (with_escape) {
      screen_->key(Key::Escape);
    } else {
      click(Point{20, 22});
    }
    redraw();
    EXPECT_EQ(gallery_->navigation->pages().size(), 1u) << with_escape;
  }
}

TEST_F(WindowScreenTest, TheMenuControlOpensTheSideMenuAndTheDimmedDetailClosesIt) {
  auto master = std::make_shared<ui::ContentPage>();
  master->set_title("Menu");
  auto menu_page = std::make_shared<ui::MasterDetailPage>();
  menu_page->set_master(master);
  menu_page->set_detail(gallery_->navigation);
  gallery_->application->set_main_page(menu_page);
  redraw();
  click(Point{20, 22});
  EXPECT_TRUE(menu_page->is_presented());
  click(*gallery_->button);
  EXPECT_EQ(gallery_->clicks, 0) << "the menu lies above the page";
  EXPECT_TRUE(menu_page->is_presented());
  click(Point{360, 300});
  EXPECT_FALSE(menu_page->is_presented());
  click(Point{20, 22});
  screen_->key(Key::Escape);
  EXPECT_FALSE(menu_page->is_presented());
}

}  // namespace
}  // namespace platform::uikit::window::testing
