// Scanning from an image file in the window: the offer drawn on a scanner page opens a pop-up that takes
// a path; a photograph of a barcode then reaches the page as a camera picture would. A dropped file goes
// the same way.

#include "platform/uikit/window/scan_from_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/popup/popup_page.h"
#include "platform/scanner/camera_source.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/uikit/head/toolkit_screen.h"
#include "platform/uikit/window/window_screen.h"

namespace platform::uikit::window {
namespace {

const auto kPhotographs = std::filesystem::path(VARROWICK_TESTDATA_DIR) / "barcodes";
constexpr auto kFrameLimit = std::chrono::seconds(30);

class ScanFromFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scanner_->scan_result.subscribe([this](rtti::Object&, const scanner::ScanResult& result) {
      std::lock_guard lock(mutex_);
      delivered_.push_back(result.text());
    });
    application_->set_main_page(std::make_shared<ui::NavigationPage>(scanner_));
    toolkit_.show(application_);
    screen_ = std::make_unique<WindowScreen>(toolkit_);
    redraw();
  }
  void TearDown() override { popup::PopupNavigation::instance().clear(); }

  void redraw() {
    loop_.run_pending();
    screen_->render(1.0);
  }
  // Where the window draws the offer: searched down the middle of the screen.
  std::optional<Point> offer() const {
    for (double y = 0; y < screen_->size().height; y += 2) {
      const Point at{screen_->size().width / 2, y};
      if (const auto* region = screen_->hits().at(at); region && region->kind == HitKind::ScanFromFile) {
        return at;
      }
    }
    return std::nullopt;
  }
  // Clicks the offer; the pop-up it opened, or null.
  ScanFromFilePage* click_offer() {
    auto at = offer();
    if (!at) {
      return nullptr;
    }
    screen_->pointer_down(*at);
    screen_->pointer_up(*at);
    redraw();
    return shown_offer();
  }
  ScanFromFilePage* shown_offer() const {
    auto shown = popup::PopupNavigation::instance().popup_stack();
    return shown.empty() ? nullptr : dynamic_cast<ScanFromFilePage*>(shown.back().get());
  }
  // Waits until the page dealt with `frames` frames, then runs what its handlers posted.
  std::vector<std::string> results_after(std::uint64_t frames) {
    EXPECT_TRUE(scanner_->wait_for_analysed_frames(frames, kFrameLimit));
    redraw();
    std::lock_guard lock(mutex_);
    return delivered_;
  }

  tasks::MainLoop loop_;
  std::shared_ptr<scanner::ScannerPage> scanner_ = std::make_shared<scanner::ScannerPage>();
  std::shared_ptr<ui::Application> application_ = std::make_shared<ui::Application>();
  head::ToolkitScreen toolkit_{ui::Size{375, 667}};
  std::unique_ptr<WindowScreen> screen_;
  std::mutex mutex_;
  std::vector<std::string> delivered_;
};

TEST_F(ScanFromFileTest, TheOfferTakesAPathAndThePhotographIsScanned) {
  ASSERT_TRUE(scanner_->is_scanning());
  auto* shown = click_offer();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(screen_->focused(), &shown->path_entry());

  // Pasted with quotes and blanks, as a file manager gives it.
  screen_->text_input(" '" + (kPhotographs / "code128-1-1.png").string() + "' ");
  screen_->key(Key::Enter);
  EXPECT_EQ(results_after(1), std::vector<std::string>{"168901"});
  EXPECT_EQ(shown_offer(), nullptr);
  EXPECT_EQ(shown->fault(), "");
}

TEST_F(ScanFromFileTest, AFileThatIsNoImageKeepsThePopUpOpenWithTheReason) {
  const auto text_file = std::filesystem::temp_directory_path() / "varrowick_scan_not_an_image.png";
  std::ofstream(text_file) << "not an image";
  auto* shown = click_offer();
  ASSERT_NE(shown, nullptr);
  for (const auto& path : {text_file, kPhotographs / "no-such-photograph.png"}) {
    shown->path_entry().input_text(path.string());
    EXPECT_FALSE(shown->scan());
    redraw();
    EXPECT_NE(shown->fault().find(path.filename().string()), std::string::npos) << shown->fault();
    EXPECT_EQ(shown_offer(), shown);
  }
  shown->path_entry().input_text("   ");
  EXPECT_FALSE(shown->scan());
  EXPECT_EQ(shown->fault(), "Type the path of an image file first.");
  std::filesystem::remove(text_file);

  screen_->key(Key::Escape);
  redraw();
  EXPECT_EQ(shown_offer(), nullptr);
  EXPECT_EQ(scanner_->analysed_frames(), 0u);
}

TEST_F(ScanFromFileTest, APhotographWithNoBarcodeIsToldInThePopUpAndLeavesThePageAsItWas) {
  ASSERT_TRUE(loop_.run_until([&] { return scanner_->source_status() != scanner::SourceStatus::NotStarted; },
                              std::chrono::seconds(10)));
  const auto source = scanner_->frame_source();
  const auto page_text = scanner_->status_text();
  if (scanner::find_cameras().empty()) {
    EXPECT_EQ(page_text, scanner::ScannerPage::kNoCameraText);
  }
  const auto photograph = kPhotographs / "falsepositives-1-01.png";
  const auto told = "No barcode was found in " + photograph.string();

  auto* shown = click_offer();
  ASSERT_NE(shown, nullptr);
  shown->path_entry().input_text(photograph.string());
  EXPECT_FALSE(shown->scan());
  redraw();
  EXPECT_EQ(shown->fault(), told);
  EXPECT_EQ(shown_offer(), shown);

  // Dropped onto the window, it opens the pop-up with the same words.
  screen_->key(Key::Escape);
  redraw();
  ASSERT_EQ(shown_offer(), nullptr);
  EXPECT_EQ(screen_->drop_file(photograph), told);
  redraw();
  ASSERT_NE(shown_offer(), nullptr);
  EXPECT_EQ(shown_offer()->fault(), told);

  EXPECT_EQ(scanner_->frame_source(), source);
  EXPECT_EQ(scanner_->status_text(), page_text);
  EXPECT_EQ(scanner_->analysed_frames(), 0u);
}

TEST_F(ScanFromFileTest, ADroppedPhotographIsScannedAndADroppedFaultOpensThePopUpWithIt) {
  EXPECT_EQ(screen_->drop_file(kPhotographs / "code128-1-4.png"), "");
  EXPECT_EQ(results_after(1), std::vector<std::string>{"123456"});

  const auto missing = kPhotographs / "no-such-photograph.png";
  EXPECT_NE(screen_->drop_file(missing), "");
  redraw();
  auto* shown = shown_offer();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->path_entry().text(), missing.string());
  EXPECT_NE(shown->fault().find("no-such-photograph.png"), std::string::npos) << shown->fault();

  // A file dropped while the pop-up is open goes through it.
  EXPECT_EQ(screen_->drop_file(kPhotographs / "code128-1-1.png"), "");
  EXPECT_EQ(results_after(2), (std::vector<std::string>{"123456", "168901"}));
  EXPECT_EQ(shown_offer(), nullptr);
}

}  // namespace
}  // namespace platform::uikit::window
