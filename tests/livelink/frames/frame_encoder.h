/*
 * Encode writes the two start bytes, a record count, the records in order and an end byte.
 * AppendRecord lays out each record as name, data, checksum and extra, with lengths before the
 * variable parts. An override replaces only the written number, never the bytes that follow, so a
 * test can make the two disagree.
 */
#pragma once
// Builds frames as the development host sends them, with overrides for every field a test breaks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "livelink/frames/peer_frame_parser.h"

namespace varrowick::livelink::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ToBytes(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

struct RecordSpec {
  std::string name{};
  Bytes data{};
  std::string extra{};
  // Unset: the true value.
  std::optional<std::int32_t> name_length{};
  std::optional<std::int32_t> data_length{};
  std::optional<std::uint16_t> checksum{};
};

struct FrameSpec {
  std::vector<RecordSpec> records{};
  std::optional<std::uint8_t> count{};  // unset: the number of records
  std::uint8_t end = 0xFF;
};

// Lowest byte first: 0x1234 with size 2 gives 0x34, 0x12. Bytes of the value beyond `size` are
// dropped.
inline void AppendLittleEndian(Bytes& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

inline void AppendRecord(Bytes& out, const RecordSpec& record) {
  AppendLittleEndian(
      out,
      static_cast<std::uint32_t>(record.name_length.value_or(static_cast<std::int32_t>(record.name.size()))),
      4);
  out.insert(out.end(), record.name.begin(), record.name.end());
  AppendLittleEndian(
      out,
      static_cast<std::uint32_t>(record.data_length.value_or(static_cast<std::int32_t>(record.data.size()))),
      4);
  out.insert(out.end(), record.data.begin(), record.data.end());
  // The checksum covers the data alone; changing the name or extra leaves it as it is.
  AppendLittleEndian(out, record.checksum.value_or(PeerFrameParser::Fletcher16(record.data)), 2);
  AppendLittleEndian(out, static_cast<std::uint32_t>(record.extra.size()), 2);
  out.insert(out.end(), record.extra.begin(), record.extra.end());
}

inline Bytes Encode(const FrameSpec& frame) {
  Bytes out{0xBE, 0xEF};
  // The count is one byte, so 256 records without an override would be written as 0.
  out.push_back(frame.count.value_or(static_cast<std::uint8_t>(frame.records.size())));
  for (const auto& record : frame.records) {
    AppendRecord(out, record);
  }
  out.push_back(frame.end);
  return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& part : parts) {
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

}  // namespace varrowick::livelink::testing
