// The scanner page: the scanning switch and the worker thread, the overlay, the page without a camera,
// and what markup and run-time look-ups reach.

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

#include "platform/markup/events.h"
#include "platform/scanner/camera_source.h"
#include "platform/scanner/detail/scan_worker.h"
#include "platform/scanner/frame_queue.h"
#include "platform/scanner/image_file.h"
#include "platform/scanner/image_file_source.h"
#include "platform/scanner/scanner_module.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/layouts/grid.h"
#include "tests/support/photographs.h"

namespace platform::scanner {
namespace {

using tests::scanner::ResultRecorder;

constexpr std::chrono::seconds kPatience{10};

// Each call loads the photograph again, so every caller gets a frame of its own to move away.
GreyFrame readable_frame() {
  return load_grey_image(tests::scanner::readable_photograph().path);
}

// Hands out one frame at a time when the test offers it, and holds it back after it was taken until the
// test lets it go: the test decides what happens while a frame is in flight. Records torch switches.
class GatedSource final : public FrameSource {
 public:
  // Clearing both flags keeps the previous frame's state from satisfying the waits for this one.
  // Offer a new frame only after the previous next_frame call has returned: otherwise an untaken
  // frame is replaced, or a call still held back loses its release and waits out kPatience.
  void offer(GreyFrame frame) {
    std::lock_guard lock(mutex_);
    offered_ = std::move(frame);
    taken_ = false;
    released_ = false;
    changed_.notify_all();
  }
  // Returns false if no one took the frame within kPatience, so a stuck worker fails the test
  // instead of hanging it.
  bool wait_taken() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [this] { return taken_; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  // Hands back a copy made under the lock, because switches may be recorded on another thread
  // while the test compares them.
  std::vector<bool> torch_switches() const {
    std::lock_guard lock(mutex_);
    return torch_;
  }

  // Waits twice: first for an offer, for as long as the caller allows, then for the test's
  // release. Between the two the frame is in flight, which is the moment the tests use to flip the
  // scanning switch.
  std::optional<GreyFrame> next_frame(std::chrono::milliseconds wait) override {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, wait, [this] { return offered_.has_value(); })) {
      return std::nullopt;
    }
    auto frame = std::move(*offered_);
    // Moving the frame out leaves the optional engaged, so without the reset the next call would
    // hand out an emptied frame.
    offered_.reset();
    taken_ = true;
    changed_.notify_all();
    // The wait gives up the mutex, so the test can call release meanwhile. After kPatience the
    // frame is returned even without a release, which keeps a failed test from blocking the worker
    // for ever.
    changed_.wait_for(lock, kPatience, [this] { return released_; });
    return frame;
  }
  bool exhausted() const override { return false; }
  bool set_torch(bool on) override {
    std::lock_guard lock(mutex_);
    torch_.push_back(on);
    return true;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<GreyFrame> offered_;
  bool taken_ = false;
  bool released_ = false;
  std::vector<bool> torch_;
};

TEST(ScannerPageTest, SwitchingOffInsideTheResultHandlerStopsDeliveryAtOnce) {
  auto page = std::make_shared<ScannerPage>(tests::scanner::photograph_options());
  auto queue = std::make_shared<FrameQueue>();
  // All three frames are queued before scanning starts, so after the first result there is more
  // work at hand that the worker must leave alone.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(queue->push(readable_frame()));
  }
  page->set_frame_source(queue);
  // Atomic because the handler counts on the worker thread while the test reads the value on its
  // own.
  std::atomic<int> results = 0;
  ui::ScopedSubscription<ScanResult> handler(page->scan_result, [&](rtti::Object& sender, const ScanResult&) {
    ++results;
    static_cast<ScannerPage&>(sender).set_is_scanning(false);  // on the worker thread
  });
  page->set_is_scanning(true);
  ASSERT_TRUE(page->wait_for_analysed_frames(1, kPatience));
  EXPECT_FALSE(page->is_scanning());
  // Gives the worker time to take another frame if it were going to; checking at once could pass
  // merely by being early.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(results, 1);
  EXPECT_EQ(queue->pending(), 2u);  // not even taken
  EXPECT_EQ(page->analysed_frames(), 1u);
}

TEST(ScannerPageTest, FrameInFlightWhenScanningGoesOffDeliversNothingEvenAfterScanningResumes) {
  auto page = std::make_shared<ScannerPage>(tests::scanner::photograph_options());
  auto source = std::make_shared<GatedSource>();
  page->set_frame_source(source);
  ResultRecorder recorder(*page);
  page->set_is_scanning(true);

  source->offer(readable_frame());
  ASSERT_TRUE(source->wait_taken());
  // Off and on again while the frame is held back. When it is released, is_scanning is true once
  // more, so the switch alone cannot tell that the frame belongs to the earlier session; the page
  // has to remember that by other means.
  page->set_is_scanning(false);
  page->set_is_scanning(true);
  source->release();
  // The stale frame still counts as analysed, which gives the test a definite point at which to
  // check that nothing was delivered.
  ASSERT_TRUE(page->wait_for_analysed_frames(1, kPatience));
  EXPECT_TRUE(recorder.texts().empty());

  // The next frame is scanned in the new session and delivered.
  source->offer(readable_frame());
  ASSERT_TRUE(source->wait_taken());
  source->release();
  ASSERT_TRUE(page->wait_for_analysed_frames(2, kPatience));
  EXPECT_EQ(recorder.texts(), std::vector<std::string>{tests::scanner::readable_photograph().decoded});
}

TEST(ScannerPageTest, FrameHandedOverWhileScanningIsOffWaitsForScanningAndIsDelivered) {
  auto page = std::make_shared<ScannerPage>(tests::scanner::photograph_options());
  auto queue = std::make_shared<FrameQueue>();
  page->set_frame_source(queue);
  ResultRecorder recorder(*page);
  page->set_is_scanning(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the worker waits for a frame now
  page->set_is_scanning(false);
  queue->push(readable_frame());
  // A wait for a frame that began before the switch went off may still be running. Two wait
  // periods let it end, so a frame still pending afterwards was truly left in the queue.
  std::this_thread::sleep_for(detail::ScanWorker::kFrameWait * 2);
  EXPECT_EQ(queue->pending(), 1u);
  EXPECT_EQ(page->analysed_frames(), 0u);
  page->set_is_scanning(true);
  ASSERT_TRUE(page->wait_for_analysed_frames(1, kPatience));
  EXPECT_EQ(recorder.texts(), std::vector<std::string>{tests::scanner::readable_photograph().decoded});
}

TEST(ScannerPageTest, ImageFilesComeOneAfterAnotherAtTheFrameDelay) {
  auto options = std::make_shared<ScanningOptions>();
  options->set_delay_between_frames(std::chrono::milliseconds(120));
  auto page = std::make_shared<ScannerPage>(options);
  auto photograph = tests::scanner::readable_photograph();
  // The same path three times, so the source delivers three equal frames.
  page->set_frame_source(
      std::make_shared<ImageFileSource>(std::vector<std::filesystem::path>(3, photograph.path)));
  ResultRecorder recorder(*page);
  auto start = std::chrono::steady_clock::now();
  page->set_is_scanning(true);
  ASSERT_TRUE(page->wait_for_analysed_frames(3, kPatience));
  // Three frames have two gaps between them, so at least 2 * 120 = 240 ms must pass. Only a lower
  // bound is checked, since loading and decoding add time of their own.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(240));
  // Equal texts in a row are each delivered; the page does not drop repeats.
  EXPECT_EQ(recorder.texts(), std::vector<std::string>(3, photograph.decoded));
}

TEST(ScannerPageTest, ScansWhileShownOnly) {
  auto page = std::make_shared<ScannerPage>();
  EXPECT_FALSE(page->is_scanning());
  // Appearing and disappearing alone drive the switch here; set_is_scanning is never called.
  page->send_appearing();
  EXPECT_TRUE(page->is_scanning());
  page->send_disappearing();
  EXPECT_FALSE(page->is_scanning());
}

TEST(ScannerPageTest, WithoutACameraThePageShowsItsOverlayAndSaysSoAndDeliversNothing) {
  if (!find_cameras().empty()) {
    GTEST_SKIP() << "this machine has a camera";
  }
  tasks::MainLoop loop;
  auto page = std::make_shared<ScannerPage>();
  ResultRecorder recorder(*page);
  page->send_appearing();
  // The loop has to run for the status to be seen changing, so the test drives it until then and
  // gives up after kPatience.
  EXPECT_TRUE(loop.run_until([&] { return page->source_status() == SourceStatus::NoCamera; }, kPatience));
  EXPECT_EQ(page->status_text(), ScannerPage::kNoCameraText);
  EXPECT_FALSE(page->frame_source());
  page->send_disappearing();
  page->send_appearing();  // tries again, and fails the same way
  EXPECT_EQ(page->status_text(), ScannerPage::kNoCameraText);
  EXPECT_TRUE(page->default_overlay().top_label().is_visible());
  EXPECT_EQ(page->analysed_frames(), 0u);
  EXPECT_TRUE(recorder.texts().empty());

  // Frames given later are scanned, and the page stops saying there is no camera.
  auto queue = std::make_shared<FrameQueue>();
  queue->push(readable_frame());
  // Scanning is still on from the last appearing, so setting the source is enough to get the frame
  // analysed.
  page->set_frame_source(queue);
  ASSERT_TRUE(page->wait_for_analysed_frames(1, kPatience));
  EXPECT_TRUE(loop.run_until([&] { return page->source_status() == SourceStatus::Running; }, kPatience));
  EXPECT_EQ(page->status_text(), "");
}

TEST(ScannerPageTest, PageReleasedFromInsideItsOwnHandlerEndsWithoutHangingOrCrashing) {
  auto holder = std::make_shared<ScannerPage>(tests::scanner::photograph_options());
  std::weak_ptr<ScannerPage> watch = holder;
  auto queue = std::make_shared<FrameQueue>();
  queue->push(readable_frame());
  holder->set_frame_source(queue);
  std::mutex mutex;
  // The handler holds the test's own shared pointer by reference, and resetting it drops the page
  // while the page is still raising the event. The subscription is a plain one, because nothing in
  // the test may need the page after it is gone.
  holder->scan_result.subscribe([&](rtti::Object&, const ScanResult&) {
    std::lock_guard lock(mutex);
    holder.reset();  // the last reference goes on the worker thread
  });
  holder->set_is_scanning(true);
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  // The page may vanish at any moment, so its own waiting method cannot be used. The weak pointer
  // is polled instead, without keeping the page alive.
  while (!watch.expired() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(watch.expired());
}

TEST(ScannerPageTest, DefaultOverlayShowsItsTextsAndTheFlashButtonSwitchesTheTorch) {
  auto page = std::make_shared<ScannerPage>(tests::scanner::photograph_options());
  auto& overlay = page->default_overlay();
  EXPECT_EQ(overlay.top_label().text(), ScannerOverlay::kDefaultTopText);
  EXPECT_EQ(overlay.bottom_label().text(), ScannerOverlay::kDefaultBottomText);
  EXPECT_FALSE(overlay.flash_button().is_visible());

  page->set_default_overlay_top_text("Scan the item's barcode");
  page->set_default_overlay_bottom_text("");
  page->set_default_overlay_show_flash_button(true);
  EXPECT_EQ(overlay.top_label().text(), "Scan the item's barcode");
  // An empty text hides the label altogether instead of leaving a blank one in the overlay.
  EXPECT_FALSE(overlay.bottom_label().is_visible());
  EXPECT_TRUE(overlay.flash_button().is_visible());
  EXPECT_EQ(overlay.flash_button().text(), ScannerOverlay::kFlashButtonText);

  auto source = std::make_shared<GatedSource>();
  page->set_frame_source(source);
  page->set_is_scanning(true);
  // The page's own torch state is checked right after each click, while the source is given up to
  // kPatience to hear of it. The whole history is compared, so a switch that is missing, doubled
  // or out of order fails.
  auto wait_for_torch = [&](const std::vector<bool>& switches) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (source->torch_switches() != switches && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(source->torch_switches(), switches);
  };
  overlay.flash_button().send_clicked();
  EXPECT_TRUE(page->is_torch_on());
  wait_for_torch({true});
  // The button toggles: the second click must add false after the first click's true.
  overlay.flash_button().send_clicked();
  EXPECT_FALSE(page->is_torch_on());
  wait_for_torch({true, false});
}

TEST(ScannerPageTest, CustomOverlayTakesThePlaceOfTheDefaultOne) {
  auto custom = std::make_shared<ui::Label>();
  custom->set_text("Custom");
  // A null options pointer is allowed and stands for the default options, as the delay check at
  // the end confirms.
  auto page = std::make_shared<ScannerPage>(nullptr, custom);
  auto layers = std::dynamic_pointer_cast<ui::Grid>(page->content());
  ASSERT_TRUE(layers);
  auto children = layers->children().to_vector();
  EXPECT_NE(std::find(children.begin(), children.end(), custom), children.end());
  // Finding no child of the default overlay's type shows that the custom one replaced it and was
  // not merely laid over it.
  EXPECT_EQ(
      std::find_if(children.begin(), children.end(),
                   [](const auto& child) { return dynamic_cast<ScannerOverlay*>(child.get()) != nullptr; }),
      children.end());
  EXPECT_EQ(page->custom_overlay(), custom);
  EXPECT_EQ(page->options().delay_between_frames(), ScanningOptions::kDefaultDelayBetweenFrames);
}

TEST(ScannerPageTest, MarkupReachesThePageAndItsResultEventByName) {
  const auto* type = rtti::Registry::instance().find_type("Platform.Ui.Scanner.ScannerPage");
  ASSERT_TRUE(type);
  EXPECT_EQ(type->assembly()->name(), kModuleName);
  // The instance comes back as a plain rtti::Object, so it is cast down; a type registered under
  // this name but of another class would give null and stop the test.
  auto page =
      std::dynamic_pointer_cast<ScannerPage>(type->create_instance().as<std::shared_ptr<rtti::Object>>());
  ASSERT_TRUE(page);
  const auto* event = markup::find_event(*type, "ScanResult");
  ASSERT_TRUE(event);
  std::mutex mutex;
  std::vector<std::string> texts;
  // An event found by name passes its arguments as a plain object. The cast to a reference throws
  // if they are not a ScanResult, so a wrong type cannot go unnoticed.
  event->subscribe(*page, [&](rtti::Object&, rtti::Object& args) {
    std::lock_guard lock(mutex);
    texts.push_back(dynamic_cast<ScanResult&>(args).text());
  });
  auto queue = std::make_shared<FrameQueue>();
  queue->push(readable_frame());
  page->set_frame_source(queue);
  page->set_is_scanning(true);
  ASSERT_TRUE(page->wait_for_analysed_frames(1, kPatience));
  // The handler appends on the worker thread, so the texts are read under the same mutex.
  std::lock_guard lock(mutex);
  EXPECT_EQ(texts, std::vector<std::string>{tests::scanner::readable_photograph().decoded});
}

}  // namespace
}  // namespace platform::scanner
