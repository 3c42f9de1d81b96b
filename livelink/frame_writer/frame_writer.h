#pragma once
// Writes frames in the development host's wire format: start markers, record count, then per record the
// name, the data with its Fletcher-16 checksum and the extra text, then the end marker. Every field that
// a faulty host could get wrong can be set to a wrong value, so tests can send what such a host would.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varrowick::livelink {

using FrameBytes = std::vector<std::uint8_t>;

struct OutgoingRecord {
  std::string name{};
  FrameBytes data{};
  std::string extra{};
  // Unset: the true value.
  std::optional<std::int32_t> name_length{};
  std::optional<std::int32_t> data_length{};
  std::optional<std::uint16_t> checksum{};
};

struct OutgoingFrame {
  std::vector<OutgoingRecord> records{};
  std::optional<std::uint8_t> count{};  // unset: the number of records
  std::uint8_t end = 0xFF;
};

// The number of bytes the frame takes.
std::size_t encoded_size(const OutgoingFrame& frame);
// Appends the frame's bytes to `out`.
void append_frame(FrameBytes& out, const OutgoingFrame& frame);
FrameBytes encode_frame(const OutgoingFrame& frame);

}  // namespace varrowick::livelink
