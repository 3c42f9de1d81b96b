#pragma once
// The records of one complete frame, in the order received. The list is shared: a subscriber may keep
// it (to apply it on another thread) and the parser never touches it again.

#include <memory>

#include "livelink/frames/peer_frame_record.h"

namespace varrowick::livelink {

struct PeerFrameEventArgs {
  std::shared_ptr<PeerFrameRecords> Records;
};

}  // namespace varrowick::livelink
