#pragma once
// FrameQueue: frames that a program hands over one by one (a head's "scan this image", tests,
// benchmarks). Any thread may push; the scanner takes them in order.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/scanner/frame_source.h"

namespace platform::scanner {

class ScannerPage;

class FrameQueue final : public FrameSource {
 public:
  // The most frames waiting at once.
  static constexpr std::size_t kCapacity = 64;

  // Queues the frame; false (and the frame is dropped) when kCapacity frames are waiting already.
  bool push(GreyFrame frame);
  // How many frames wait.
  std::size_t pending() const;

  std::optional<GreyFrame> next_frame(std::chrono::milliseconds wait) override;
  bool exhausted() const override { return false; }
  void interrupt() override;

 private:
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<GreyFrame> frames_;
  bool interrupted_ = false;
};

// The queue the page takes handed-over frames from: its frame source when that is a queue already, else a
// new one that becomes its source (the page's frames then come from the program, not the camera).
std::shared_ptr<FrameQueue> handed_frames(ScannerPage& page);

}  // namespace platform::scanner
