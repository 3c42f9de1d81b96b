/*
 * Hands a frame to the scanner page in front, waits until the page has analysed it and returns the
 * texts reported meanwhile.
 */
#include "platform/headless/scanner_feed.h"

#include <mutex>

#include "platform/errors/errors.h"
#include "platform/scanner/frame_queue.h"
#include "platform/scanner/image_file.h"

namespace platform::ui::headless {
namespace {

// How long a fed frame may take; decoding one takes milliseconds.
constexpr std::chrono::seconds kFrameLimit{30};

}  // namespace

scanner::ScannerPage* shown_scanner_page(const HeadlessScreen& screen) {
  return dynamic_cast<scanner::ScannerPage*>(screen.shown_page());
}

std::vector<std::string> feed_scanner_frame(HeadlessScreen& screen, scanner::GreyFrame frame) {
  auto* page = shown_scanner_page(screen);
  if (page == nullptr) {
    throw InvalidOperationError("no scanner page is shown");
  }
  auto queue = scanner::handed_frames(*page);
  std::vector<std::string> delivered;
  if (page->is_scanning()) {
    // The handler may run on another thread than the waiting one, so it locks. The mutex is
    // declared before the subscription and so outlives it.
    std::mutex mutex;
    ScopedSubscription<scanner::ScanResult> record(page->scan_result,
                                                   [&](rtti::Object&, const scanner::ScanResult& result) {
                                                     std::lock_guard lock(mutex);
                                                     delivered.push_back(result.text());
                                                   });
    // Read before the push: with 4 frames analysed the wait is for 5. Read afterwards, the count
    // might already include this frame, and the wait would be for another.
    auto done = page->analysed_frames() + 1;
    if (!queue->push(std::move(frame)) || !page->wait_for_analysed_frames(done, kFrameLimit)) {
      throw InvalidOperationError("the scanner page did not take the frame");
    }
  }
  // Runs even when the page was not scanning.
  screen.settle();
  return delivered;
}

std::vector<std::string> feed_scanner_image(HeadlessScreen& screen, const std::filesystem::path& image) {
  return feed_scanner_frame(screen, scanner::load_grey_image(image));
}

}  // namespace platform::ui::headless
