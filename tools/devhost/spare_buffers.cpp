/*
 * Lends out frame buffers and takes them back: take and give_back work on one stack under a mutex,
 * and share wraps a buffer in a pointer whose deleter calls give_back.
 */
#include "tools/devhost/spare_buffers.h"

namespace varrowick::devhost {

// std::make_shared cannot reach the private constructor; shared ownership is what shared_from_this
// in share relies on.
std::shared_ptr<SpareBuffers> SpareBuffers::create() {
  return std::shared_ptr<SpareBuffers>(new SpareBuffers());
}

std::unique_ptr<livelink::FrameBytes> SpareBuffers::take() {
  std::lock_guard lock(mutex_);
  if (kept_.empty()) {
    return std::make_unique<livelink::FrameBytes>();
  }
  auto buffer = std::move(kept_.back());
  kept_.pop_back();
  return buffer;
}

void SpareBuffers::give_back(std::unique_ptr<livelink::FrameBytes> buffer) {
  std::lock_guard lock(mutex_);
  // With four kept, a fifth is freed as the parameter goes.
  if (buffer && kept_.size() < kKept) {
    kept_.push_back(std::move(buffer));
  }
}

std::shared_ptr<const livelink::FrameBytes> SpareBuffers::share(
    std::unique_ptr<livelink::FrameBytes> buffer) {
  // The deleter holds the pool, so a frame may outlive the host that sent it.
  return std::shared_ptr<livelink::FrameBytes>(
      buffer.release(), [self = shared_from_this()](livelink::FrameBytes* returned) {
        self->give_back(std::unique_ptr<livelink::FrameBytes>(returned));
      });
}

std::size_t SpareBuffers::kept() const {
  std::lock_guard lock(mutex_);
  return kept_.size();
}

}  // namespace varrowick::devhost
