#include "livelink/service/apply_received_frame.h"

#include <string>

#include "livelink/start/link_log.h"

namespace varrowick::livelink {

void ApplyReceivedFrame(PeerFrameRecords& records) {
  LinkLog::Write("received a frame of " + std::to_string(records.size()) + " records");
}

}  // namespace varrowick::livelink
