/*
 * Bridges the link service to the page update, so the options header needs no payload header.
 */
#include "livelink/service/apply_received_frame.h"

#include "livelink/update/payload_service.h"

namespace varrowick::livelink {

void apply_received_frame(PeerFrameRecords& records) {
  PayloadService::ApplyFrame(records);
}

}  // namespace varrowick::livelink
