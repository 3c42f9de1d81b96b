#pragma once
// Frame buffers kept from one send to the next. A buffer shared as a frame comes back when its last user
// lets go of it (every connection has written it), so a host that sends a file again and again allocates
// nothing for it: a fresh buffer of a page's size each time costs more than building the frame, once the
// allocator has handed the memory back to the system and must take it again.

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "livelink/frame_writer/frame_writer.h"

namespace varrowick::devhost {

class SpareBuffers : public std::enable_shared_from_this<SpareBuffers> {
 public:
  // Buffers kept at most; any beyond them are freed.
  static constexpr std::size_t kKept = 4;

  static std::shared_ptr<SpareBuffers> create();

  // A kept buffer (its contents unspecified), or a new empty one.
  std::unique_ptr<livelink::FrameBytes> take();
  void give_back(std::unique_ptr<livelink::FrameBytes> buffer);
  // Shares `buffer` read-only; it comes back here when the last copy of the result goes.
  std::shared_ptr<const livelink::FrameBytes> share(std::unique_ptr<livelink::FrameBytes> buffer);

  std::size_t kept() const;

 private:
  SpareBuffers() = default;

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<livelink::FrameBytes>> kept_;
};

}  // namespace varrowick::devhost
