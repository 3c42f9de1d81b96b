#pragma once
// Where and how the link service works: the ports, the limits and pauses, and what it does with a
// frame. The defaults are the application's; tests give their own ports and shorter times.

#include <chrono>
#include <cstdint>
#include <functional>

#include "livelink/frames/peer_frame_record.h"
#include "livelink/probe/host_probe.h"
#include "livelink/service/apply_received_frame.h"
#include "livelink/sockets/wire_constants.h"

namespace varrowick::livelink {

struct PeerLinkOptions {
  ProbeLimits probe{};
  std::uint16_t link_port = LinkPort;
  // 0: a free port (see PeerLinkService::ListeningPort).
  std::uint16_t datagram_port = DatagramPort;
  // How long the first connect to a found host may take before reading starts anyway.
  std::chrono::milliseconds connect_wait{20};
  // Between a failed connection and the next attempt, and before a failed datagram client is replaced.
  std::chrono::milliseconds reconnect_pause{1000};
  // Runs on the main thread with each frame's records.
  std::function<void(PeerFrameRecords&)> apply_frame = apply_received_frame;
};

}  // namespace varrowick::livelink
