#pragma once
// FrameSource: where a scanner page's frames come from (image files, a camera, frames a program hands
// over). Only the page's worker thread calls it.

#include <chrono>
#include <optional>
#include <string>

#include "platform/scanner/grey_frame.h"

namespace platform::scanner {

class FrameSource {
 public:
  virtual ~FrameSource() = default;

  // The next frame, waiting at most `wait` for one; none when none came in time or no more will come.
  virtual std::optional<GreyFrame> next_frame(std::chrono::milliseconds wait) = 0;
  // True once no more frames will come (every image file was delivered, the camera went away).
  virtual bool exhausted() const = 0;
  // Why the source stopped delivering, when it failed; empty otherwise.
  virtual std::string failure() const { return {}; }
  // Any thread: makes a next_frame that waits return none at once, or else the next call (scanning
  // stopped, or the page took another source). Sources whose waits are short need not do anything.
  virtual void interrupt() {}
  // Turns the torch on or off; false when the source has none.
  virtual bool set_torch(bool on) {
    (void)on;
    return false;
  }
};

}  // namespace platform::scanner
