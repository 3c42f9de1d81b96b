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

using varrowick::livelink::navigation_names::ErrorAlertButton;
using varrowick::livelink::navigation_names::ErrorAlertTitle;

bool Shows(ui::headless::HeadlessScreen& screen, const std::string& text) {
  return screen.dump().find(text) != std::string::npos;
}

TEST_F(UpdateTest, ThePageInFrontIsRebuiltInPlaceKeepingItsModelPlaceAndWorkingHandlers) {
  ShowNotePage();
  LinkedHost host(loop);
  ASSERT_TRUE(host.Connected());
  auto old_content = page->content();

  host.Send(NoteMarkup("Second caption"));
  ASSERT_TRUE(RunUntil([&] { return Shows(screen, "Second caption"); })) << screen.dump();

  // The same page object, in the same place, with the same view model, showing the new tree.
  ASSERT_EQ(navigation->pages().size(), 2U);
  EXPECT_EQ(navigation->pages()[1], page);
  EXPECT_EQ(screen.shown_page(), page.get());
  EXPECT_EQ(page->binding_context().object(), model);
  EXPECT_NE(page->content(), old_content);
  EXPECT_EQ(page->Caption->text(), "Second caption");
  EXPECT_EQ(page->Root, page);
  EXPECT_TRUE(Shows(screen, "Counted 7"));
  EXPECT_EQ(page->content()->parent(), page.get());

  // The handlers of the moved tree run on the page kept.
  ASSERT_TRUE(screen.tap_text("Count"));
  ASSERT_TRUE(screen.tap_toolbar_item("Save"));
  EXPECT_EQ(page->counts, 1);
  EXPECT_EQ(page->saves, 1);

  // The main page fades back in.
  EXPECT_TRUE(RunUntil([&] { return navigation->opacity() == 1.0; }));
  EXPECT_FALSE(screen.alert());

  // A second rebuild of the same page works the same way.
  host.Send(NoteMarkup("Third caption"));
  ASSERT_TRUE(RunUntil([&] { return Shows(screen, "Third caption"); }));
  ASSERT_TRUE(screen.tap_text("Count"));
  EXPECT_EQ(page->counts, 2);
}

TEST_F(UpdateTest, MarkupThatCannotBeBuiltShowsOneAlertAndLeavesThePageAsItWas) {
  ShowNotePage();
  LinkedHost host(loop, "Tests.Update.NotePage");
  ASSERT_TRUE(host.Connected());
  auto content = page->content();
  auto caption = page->Caption;

  struct Case {
    std::string markup;
    std::string named;  // what the alert's message names
  };
  const Case cases[] = {
      {NoteMarkup("Unknown type", "<Gadget />"), "Gadget"},
      {NoteMarkup("Bad value", R"(<Label Text="x" FontSize="enormous" />)"), "enormous"},
      {NoteMarkup("Unknown handler", R"(<Button Text="Other" Clicked="OnNothing" />)"), "OnNothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    host.Send(c.markup);
    ASSERT_TRUE(RunUntil([&] { return screen.alert().has_value(); }));
    auto alert = *screen.alert();
    EXPECT_EQ(alert.title, ErrorAlertTitle);
    EXPECT_EQ(alert.cancel, ErrorAlertButton);
    // The wrapper of the failed construction adds no line of its own: the message starts with a line
    // break, then the failures inside it, one per line.
    EXPECT_EQ(alert.message.front(), '\n');
    EXPECT_NE(alert.message.find(c.named), std::string::npos) << alert.message;
    ASSERT_TRUE(screen.answer_alert());
    loop.run_until([] { return false; }, 50ms);
    EXPECT_FALSE(screen.alert()) << "one alert per failure";

    EXPECT_EQ(page->content(), content);
    EXPECT_EQ(page->Caption, caption);
    EXPECT_EQ(page->toolbar_items().count(), 1);
    EXPECT_TRUE(Shows(screen, "First caption")) << screen.dump();
    // The markup that could not be built is not left registered: a note page built now builds as the
    // one on screen.
    EXPECT_EQ(std::make_shared<NotePage>()->Caption->text(), "First caption");
  }
  ASSERT_TRUE(screen.tap_text("Count"));
  EXPECT_EQ(page->counts, 1);

  // Markup that is not even well-formed is refused by the rewrite: no alert, nothing changes, and the
  // next frame is applied as usual.
  host.Send("<ContentPage><Label></ContentPage>");
  host.Send(NoteMarkup("After the refused frame"));
  ASSERT_TRUE(RunUntil([&] { return Shows(screen, "After the refused frame"); }));
  EXPECT_FALSE(screen.alert());
}

TEST_F(UpdateTest, TheApplicationsMarkupReloadsItsResourcesAndThenThePageInFront) {
  ShowNotePage();
  LinkedHost host(loop);
  ASSERT_TRUE(host.Connected());
  EXPECT_EQ(page->Caption->text_color(), ui::Color::from_hex("#112233"));

  host.Send(
      R"(<Application xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup" x:Class="Tests.Update.NoteApp">
  <Application.Resources><ResourceDictionary>
    <Color x:Key="AccentColor">#445566</Color>
  </ResourceDictionary></Application.Resources>
</Application>)");
  ASSERT_TRUE(RunUntil([&] { return page->Caption->text_color() == ui::Color::from_hex("#445566"); }));
  EXPECT_EQ(app->resources()->at("AccentColor").as<ui::Color>(), ui::Color::from_hex("#445566"));
  EXPECT_EQ(navigation->pages()[1], page);
  EXPECT_EQ(app->main_page(), navigation);
}

TEST_F(UpdateTest, AShellMainPageIsReplacedByAFreshShellWithTheSameItemSelected) {
  auto shell = std::make_shared<NoteShell>();
  screen.show(shell);
  shell->set_current_item(shell->items().at(2));
  LinkedHost host(loop, "Tests.Update.NoteShell");
  ASSERT_TRUE(host.Connected());

  host.Send(R"(<Shell xmlns="urn:varrowick:ui" />)");
  ASSERT_TRUE(RunUntil([&] { return app->main_page() != shell; }));
  auto fresh = std::dynamic_pointer_cast<NoteShell>(app->main_page());
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->items().index_of(fresh->current_item()), 2);
}

}  // namespace
}  // namespace tests::update
