#include "livelink/frames/peer_frame_parser.h"

namespace varrowick::livelink {

std::uint16_t PeerFrameParser::Fletcher16(std::span<const std::uint8_t> data) {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  for (const std::uint8_t byte : data) {
    first = (first + byte) % 255;
    second = (second + first) % 255;
  }
  return static_cast<std::uint16_t>((second << 8) | first);
}

}  // namespace varrowick::livelink
