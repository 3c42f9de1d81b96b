#pragma once
// What the link does with a complete frame, on the main thread: the page update's frame application.

#include "livelink/frames/peer_frame_record.h"

namespace varrowick::livelink {

// PayloadService::ApplyFrame; its errors reach the caller, which reports them.
void apply_received_frame(PeerFrameRecords& records);

}  // namespace varrowick::livelink
