#pragma once
// What the link does with a complete frame, on the main thread. The page update plugs in here: its
// frame application replaces this function's body.

#include "livelink/frames/peer_frame_record.h"

namespace varrowick::livelink {

// Until the page update exists, a frame is only reported to the link's log.
void ApplyReceivedFrame(PeerFrameRecords& records);

}  // namespace varrowick::livelink
