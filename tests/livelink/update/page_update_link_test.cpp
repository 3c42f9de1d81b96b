// The page update end to end: the development host sends markup over the link on loopback, the frame
// reaches the main thread, and the headless screen shows the page rebuilt in place, the application's
// resources reloaded, a shell replaced, or the one error alert with the page as it was.

#include <gtest/gtest.h>

#include "livelink/navigation/navigation_names.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/values/color.h"
#include "tests/livelink/update/support/update_fixture.h"

namespace tests::update {
namespace {

using varrowick::livelink::navigation_names::kErrorAlertButton;
using varrowick::livelink::navigation_names::kErrorAlertTitle;

bool shows(ui::headless::HeadlessScreen& screen, const std::string& text) {
  return screen.dump().find(text) != std::string::npos;
}

TEST_F(UpdateTest, ThePageInFrontIsRebuiltInPlaceKeepingItsModelPlaceAndWorkingHandlers) {
  show_note_page();
  LinkedHost host(loop_);
  ASSERT_TRUE(host.connected());
  auto old_content = page_->content();

  host.send(note_markup("Second caption"));
  ASSERT_TRUE(run_until([&] { return shows(screen_, "Second caption"); })) << screen_.dump();

  // The same page object, in the same place, with the same view model, showing the new tree.
  ASSERT_EQ(navigation_->pages().size(), 2U);
  EXPECT_EQ(navigation_->pages()[1], page_);
  EXPECT_EQ(screen_.shown_page(), page_.get());
  EXPECT_EQ(page_->binding_context().object(), model_);
  EXPECT_NE(page_->content(), old_content);
  EXPECT_EQ(page_->Caption->text(), "Second caption");
  EXPECT_EQ(page_->Root, page_);
  EXPECT_TRUE(shows(screen_, "Counted 7"));
  EXPECT_EQ(page_->content()->parent(), page_.get());

  // The handlers of the moved tree run on the page kept.
  ASSERT_TRUE(screen_.tap_text("Count"));
  ASSERT_TRUE(screen_.tap_toolbar_item("Save"));
  EXPECT_EQ(page_->counts, 1);
  EXPECT_EQ(page_->saves, 1);

  // The main page fades back in.
  EXPECT_TRUE(run_until([&] { return navigation_->opacity() == 1.0; }));
  EXPECT_FALSE(screen_.alert());

  // A second rebuild of the same page works the same way.
  host.send(note_markup("Third caption"));
  ASSERT_TRUE(run_until([&] { return shows(screen_, "Third caption"); }));
  ASSERT_TRUE(screen_.tap_text("Count"));
  EXPECT_EQ(page_->counts, 2);
}

TEST_F(UpdateTest, MarkupThatCannotBeBuiltShowsOneAlertAndLeavesThePageAsItWas) {
  show_note_page();
  LinkedHost host(loop_, "Tests.Update.NotePage");
  ASSERT_TRUE(host.connected());
  auto content = page_->content();
  auto caption = page_->Caption;

  struct Case {
    std::string markup;
    std::string named;  // what the alert's message names
  };
  const Case cases[] = {
      {note_markup("Unknown type", "<Gadget />"), "Gadget"},
      {note_markup("Bad value", R"(<Label Text="x" FontSize="enormous" />)"), "enormous"},
      {note_markup("Unknown handler", R"(<Button Text="Other" Clicked="OnNothing" />)"), "OnNothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    host.send(c.markup);
    ASSERT_TRUE(run_until([&] { return screen_.alert().has_value(); }));
    auto alert = *screen_.alert();
    EXPECT_EQ(alert.title, kErrorAlertTitle);
    EXPECT_EQ(alert.cancel, kErrorAlertButton);
    // The wrapper of the failed construction adds no line of its own: the message starts with a line
    // break, then the failures inside it, one per line.
    EXPECT_EQ(alert.message.front(), '\n');
    EXPECT_NE(alert.message.find(c.named), std::string::npos) << alert.message;
    ASSERT_TRUE(screen_.answer_alert());
    loop_.run_until([] { return false; }, 50ms);
    EXPECT_FALSE(screen_.alert()) << "one alert per failure";

    EXPECT_EQ(page_->content(), content);
    EXPECT_EQ(page_->Caption, caption);
    EXPECT_EQ(page_->toolbar_items().count(), 1);
    EXPECT_TRUE(shows(screen_, "First caption")) << screen_.dump();
    // The markup that could not be built is not left registered: a note page built now builds as the
    // one on screen.
    EXPECT_EQ(std::make_shared<NotePage>()->Caption->text(), "First caption");
  }
  ASSERT_TRUE(screen_.tap_text("Count"));
  EXPECT_EQ(page_->counts, 1);

  // Markup that is not even well-formed is refused by the rewrite: no alert, nothing changes, and the
  // next frame is applied as usual.
  host.send("<ContentPage><Label></ContentPage>");
  host.send(note_markup("After the refused frame"));
  ASSERT_TRUE(run_until([&] { return shows(screen_, "After the refused frame"); }));
  EXPECT_FALSE(screen_.alert());
}

TEST_F(UpdateTest, TheApplicationsMarkupReloadsItsResourcesAndThenThePageInFront) {
  show_note_page();
  LinkedHost host(loop_);
  ASSERT_TRUE(host.connected());
  EXPECT_EQ(page_->Caption->text_color(), ui::Color::from_hex("#112233"));

  host.send(
      R"(<Application xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup" x:Class="Tests.Update.NoteApp">
  <Application.Resources><ResourceDictionary>
    <Color x:Key="AccentColor">#445566</Color>
  </ResourceDictionary></Application.Resources>
</Application>)");
  ASSERT_TRUE(run_until([&] { return page_->Caption->text_color() == ui::Color::from_hex("#445566"); }));
  EXPECT_EQ(app_->resources()->at("AccentColor").as<ui::Color>(), ui::Color::from_hex("#445566"));
  EXPECT_EQ(navigation_->pages()[1], page_);
  EXPECT_EQ(app_->main_page(), navigation_);
}

TEST_F(UpdateTest, AShellMainPageIsReplacedByAFreshShellWithTheSameItemSelected) {
  auto shell = std::make_shared<NoteShell>();
  screen_.show(shell);
  shell->set_current_item(shell->items().at(2));
  LinkedHost host(loop_, "Tests.Update.NoteShell");
  ASSERT_TRUE(host.connected());

  host.send(R"(<Shell xmlns="urn:varrowick:ui" />)");
  ASSERT_TRUE(run_until([&] { return app_->main_page() != shell; }));
  auto fresh = std::dynamic_pointer_cast<NoteShell>(app_->main_page());
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->items().index_of(fresh->current_item()), 2);
}

}  // namespace
}  // namespace tests::update
