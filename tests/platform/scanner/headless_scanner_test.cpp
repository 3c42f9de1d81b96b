// The scanner page on the headless screen: shown with its overlay, fed photographs as its next frames,
// and what the page delivers and what its handlers posted to the main thread.

#include <gtest/gtest.h>

#include "platform/headless/scanner_feed.h"
#include "platform/scanner/camera_source.h"
#include "platform/tasks/detached.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/navigation_page.h"
#include "tests/support/photographs.h"

namespace platform::ui::headless {
namespace {

using tests::scanner::readable_photograph;
using tests::scanner::unreadable_photograph;

TEST(HeadlessScannerTest, FedPhotographsDeliverTheirTextAndHandlersPostedWorkHasRunAfterwards) {
  tasks::MainLoop loop;
  HeadlessScreen screen;
  auto home = std::make_shared<ContentPage>();
  home->set_title("Home");
  auto navigation = std::make_shared<NavigationPage>(home);
  screen.show(navigation);
  auto scanner_page = std::make_shared<scanner::ScannerPage>();
  scanner_page->set_default_overlay_top_text("Point at the barcode");
  scanner_page->set_default_overlay_show_flash_button(true);
  // The push is run to its end first, so that the scanner page is the one on the screen when the
  // checks below look for it.
  loop.run_until_complete(home->navigation().push_async(scanner_page));
  ASSERT_EQ(shown_scanner_page(screen), scanner_page.get());
  auto dump = screen.dump();
  EXPECT_NE(dump.find("label \"Point at the barcode\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("button \"Flash\""), std::string::npos) << dump;

  // As the item pages do: the handler posts its work to the main thread, which closes the scanner.
  std::vector<std::string> posted;
  // The handler only posts; the text is stored in the posted function itself, because the result
  // is a reference that need not outlive the handler call. The list named posted is changed only
  // by that posted work.
  scanner_page->scan_result.subscribe([&](rtti::Object&, const scanner::ScanResult& result) {
    tasks::post_to_main([&, text = result.text()] {
      posted.push_back(text);
      // Closing waits for the second result, so the page is still there for the second feed. The
      // pop is started detached because this function is no coroutine and cannot await it.
      if (posted.size() == 2) {
        tasks::start_detached(home->navigation().pop_async(), "closing the scanner");
      }
    });
  });
  // A photograph without a readable code gives an empty list and no event, so posted is still
  // empty when the next feed starts.
  EXPECT_EQ(feed_scanner_image(screen, unreadable_photograph().path), std::vector<std::string>{});
  auto readable = readable_photograph();
  EXPECT_EQ(feed_scanner_image(screen, readable.path), std::vector<std::string>{readable.decoded});
  // The loop is not run between the feed and this check, so the feed itself must have let the
  // handler's posted work finish before returning.
  EXPECT_EQ(posted, std::vector<std::string>{readable.decoded});
  // The same photograph again counts as a new frame, and its repeated text is delivered a second
  // time.
  EXPECT_EQ(feed_scanner_image(screen, readable.path), std::vector<std::string>{readable.decoded});
  EXPECT_EQ(posted.size(), 2u);
  // The second result made the posted work start the pop. By the time the feed has returned, the
  // home page must be back and the scanner must have stopped.
  EXPECT_EQ(screen.shown_page(), home.get());
  EXPECT_FALSE(scanner_page->is_scanning());
  // With the scanner closed there is no page to take the image, and the feed reports that by
  // throwing instead of returning an empty list.
  EXPECT_THROW(feed_scanner_image(screen, readable.path), InvalidOperationError);
}

TEST(HeadlessScannerTest, ScannerWithoutCameraShowsItsOverlayAndThatThereIsNoCamera) {
  if (!scanner::find_cameras().empty()) {
    GTEST_SKIP() << "this machine has a camera";
  }
  tasks::MainLoop loop;
  HeadlessScreen screen;
  auto page = std::make_shared<scanner::ScannerPage>();
  screen.show(page);
  // The missing camera is not expected to be known as soon as show returns, so the loop is driven
  // until the status changes, for ten seconds at most.
  EXPECT_TRUE(loop.run_until([&] { return page->source_status() == scanner::SourceStatus::NoCamera; },
                             std::chrono::seconds(10)));
  screen.settle();
  auto dump = screen.dump();
  EXPECT_NE(dump.find("label \"" + std::string(scanner::ScannerPage::kNoCameraText) + "\""),
            std::string::npos)
      << dump;
  // The missing camera must not replace the overlay: its default top text has to be in the same
  // dump as the message.
  EXPECT_NE(dump.find(std::string(scanner::ScannerOverlay::kDefaultTopText)), std::string::npos) << dump;
}

}  // namespace
}  // namespace platform::ui::headless
