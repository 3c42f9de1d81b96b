// The overlay dialog above the sign-in page, and the static pages.

#include <gtest/gtest.h>

#include "navigation/navigation_texts.h"
#include "navigation/pages/login_page.h"
#include "navigation/pages/overlay_dialog_page.h"
#include "navigation/pages/static_pages.h"
#include "platform/popup/popup_page.h"
#include "platform/ui/views/text_views.h"
#include "tests/navigation/navigation_fixture.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;
using platform::popup::PopupNavigation;

// Opens the overlay from the sign-in page and checks its layout, its isolation from the page
// beneath and its closing; the last test compares the static pages with a full dump of the screen.
// The dialog lives on the process-wide popup stack, not in the application's main page. Opening
// and closing take time, so tests run the main loop until the stack shows the state they need, and
// the application must have been started before the dialog is opened.
class OverlayDialogTest : public testing::NavigationFixture {
 protected:
  // Opens the dialog from the sign-in page and waits until it has faded in.
  std::shared_ptr<OverlayDialogPage> open_dialog() {
    // Calls the click handler directly, without a sender or arguments. The main page must be the
    // sign-in page at this point.
    main_page_as<LoginPage>()->OnOpenOverlayClicked(nullptr, nullptr);
    run_until([] {
      auto stack = PopupNavigation::instance().popup_stack();
      return !stack.empty() && stack.back()->opacity() == 1.0;
    });
    auto stack = PopupNavigation::instance().popup_stack();
    // The newest popup is at the back. After a timeout with nothing opened the result is null,
    // which the tests assert against.
    return stack.empty() ? nullptr : std::dynamic_pointer_cast<OverlayDialogPage>(stack.back());
  }
};

TEST_F(OverlayDialogTest, EitherButtonClosesTheDialogAndTheSignInPageIsAsItWas) {
  // Each button gets a new application, but the popup stack carries over, so the first round must
  // leave it empty.
  for (const char* button : {"Cancel", "Done"}) {
    start_app();
    auto login = main_page_as<LoginPage>();
    auto dialog = open_dialog();
    ASSERT_TRUE(dialog) << button;
    EXPECT_EQ(screen_.shown_page(), dialog.get());
    // What is typed on the card goes nowhere.
    ASSERT_TRUE(screen_.type_into("UserNameEntry", "someone"));
    EXPECT_EQ(dialog->UserNameEntry->text(), "someone");
    EXPECT_EQ(login->UserNameEntry->text(), "");
    // The sign-in page lies beneath: only the card takes taps.
    EXPECT_FALSE(screen_.tap_text(kSignInText));

    ASSERT_TRUE(screen_.tap_text(button)) << button;
    // The dialog may still be on the stack when the tap returns, hence the wait.
    EXPECT_TRUE(run_until([] { return PopupNavigation::instance().popup_stack().empty(); })) << button;
    EXPECT_EQ(screen_.shown_page(), login.get());
    // No value at all, rather than an empty text: nothing typed on the card reached this view
    // model.
    EXPECT_EQ(login->view_model()->UserName(), std::nullopt);
    // The server is emptied once per test, not per round, so a request sent in the first round
    // would still show in the second.
    EXPECT_TRUE(server_.sign_in_bodies().empty());
  }
}

TEST_F(OverlayDialogTest, TheCardSpansItsTitleAndEntryAndSetsTheButtonsSideBySide) {
  start_app();
  auto dialog = open_dialog();
  ASSERT_TRUE(dialog);
  screen_.shown();  // lays out
  auto* title = screen_.find_text("Who is counting?");
  auto* cancel = dynamic_cast<ui::Button*>(screen_.find_text("Cancel"));
  auto* done = dynamic_cast<ui::Button*>(screen_.find_text("Done"));
  ASSERT_TRUE(title && cancel && done);
  auto* card = dynamic_cast<ui::VisualElement*>(title->parent());
  auto* frame = dynamic_cast<ui::VisualElement*>(dialog->UserNameEntry->parent());
  const double inner_width = card->width() - 40;  // padding 20 on each side
  EXPECT_DOUBLE_EQ(frame->width(), inner_width);
  EXPECT_DOUBLE_EQ(cancel->y(), done->y());
  // The gap runs from the right edge of one button to the left edge of the other: with Cancel at 0
  // and 120 wide, Done starts at 140.
  EXPECT_DOUBLE_EQ(done->x() - (cancel->x() + cancel->width()), 20);
  EXPECT_DOUBLE_EQ(cancel->width(), done->width());
  // Values set on a button win over its style's; the second button keeps the style's text colour.
  EXPECT_EQ(cancel->text_color(), ui::Color::WhiteSmoke);
  EXPECT_EQ(done->text_color(), ui::Color::from_hex("#FFFFFF"));
  EXPECT_EQ(cancel->background_color(), ui::Color::from_hex("#DC143C"));
  EXPECT_EQ(cancel->height_request(), 40.0);
  EXPECT_EQ(dialog->background_color(), ui::Color::from_hex("#70000000"));
}

TEST_F(OverlayDialogTest, StaticPagesShowTheirOneTextAndNoTitle) {
  start_app();
  struct Case {
    std::shared_ptr<ui::ContentPage> page;
    const char* text;
  };
  for (const auto& c :
       {Case{std::make_shared<StaticPage1>(), "Counting made simple."},
        Case{std::make_shared<StaticPage2>(),
             "Varrowick keeps count of your stock: find an item or scan its barcode, count it and "
             "submit."}}) {
    screen_.show(c.page);
    // The whole dump is compared, so an extra view fails as surely as a wrong text. The empty
    // quotes are the missing title.
    EXPECT_EQ(screen_.dump(),
              "page " + c.page->runtime_type().name() + " \"\"\n  label \"" + c.text + "\"\n");
  }
}

}  // namespace
}  // namespace varrowick
