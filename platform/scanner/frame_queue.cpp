/*
 * Hands frames from pushing threads to a waiting reader through a bounded deque; one mutex guards
 * the deque and the interrupt flag.
 */
#include "platform/scanner/frame_queue.h"

#include <utility>

#include "platform/scanner/scanner_page.h"

namespace platform::scanner {

bool FrameQueue::push(GreyFrame frame) {
  {
    std::lock_guard lock(mutex_);
    if (frames_.size() >= kCapacity) {
      return false;
    }
    frames_.push_back(std::move(frame));
  }
  ready_.notify_one();
  return true;
}

std::size_t FrameQueue::pending() const {
  std::lock_guard lock(mutex_);
  return frames_.size();
}

void FrameQueue::interrupt() {
  {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
  }
  ready_.notify_all();
}

std::optional<GreyFrame> FrameQueue::next_frame(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  ready_.wait_for(lock, wait, [this] { return interrupted_ || !frames_.empty(); });
  // Reading the flag also clears it, so one interrupt ends one call; frames already queued stay
  // for the next.
  if (std::exchange(interrupted_, false) || frames_.empty()) {
    return std::nullopt;
  }
  GreyFrame frame = std::move(frames_.front());
  frames_.pop_front();
  return frame;
}

std::shared_ptr<FrameQueue> handed_frames(ScannerPage& page) {
  auto queue = std::dynamic_pointer_cast<FrameQueue>(page.frame_source());
  // A missing source and one of another type both give a null cast, so either is replaced.
  if (!queue) {
    queue = std::make_shared<FrameQueue>();
    page.set_frame_source(queue);
  }
  return queue;
}

}  // namespace platform::scanner
