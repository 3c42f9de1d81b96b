#include "livelink/frames/detail/fletcher16_sums.h"
#include "livelink/frames/peer_frame_parser.h"

namespace varrowick::livelink {

std::uint16_t PeerFrameParser::Fletcher16(std::span<const std::uint8_t> data) {
  detail::Fletcher16Sums sums;
  sums.add(data);
  return sums.value();
}

}  // namespace varrowick::livelink
