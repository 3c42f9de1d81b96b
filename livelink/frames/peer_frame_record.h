#pragma once
// One named record of a frame from the development host. The parser fills the name, data and extra
// text; applying the frame later fills the received name and the decoded payload.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varrowick::livelink {

struct DecodedPayload;

struct PeerFrameRecord {
  std::string Name;
  std::vector<std::uint8_t> Data;
  std::optional<std::string> ExtraText;  // absent when the host sent none
  std::optional<std::string> ReceivedName;
  std::shared_ptr<DecodedPayload> Payload;
};

using PeerFrameRecords = std::vector<PeerFrameRecord>;

}  // namespace varrowick::livelink
