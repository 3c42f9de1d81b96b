/*
 * Writes each field of an OutgoingFrame to the end of a caller's buffer, taking a forced length,
 * checksum or count over the true one where a test has set it. encode_frame reserves what
 * encoded_size computes before append_frame runs, so a field added to append_record has to be
 * added to encoded_size too.
 */
#include "livelink/frame_writer/frame_writer.h"

#include "livelink/frames/peer_frame_parser.h"

namespace varrowick::livelink {
namespace {

// Emits the lowest `size` bytes, least significant first: 0x0102 with size 2 gives 02 01.
void append_little_endian(FrameBytes& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

template <class Field>
void append_length(FrameBytes& out, const std::optional<std::int32_t>& forced, const Field& field) {
  // A forced value changes only the number written, never the bytes that follow it; a forced -1
  // goes out as FF FF FF FF.
  append_little_endian(
      out, static_cast<std::uint32_t>(forced.value_or(static_cast<std::int32_t>(field.size()))), 4);
}

void append_record(FrameBytes& out, const OutgoingRecord& record) {
  append_length(out, record.name_length, record.name);
  out.insert(out.end(), record.name.begin(), record.name.end());
  append_length(out, record.data_length, record.data);
  out.insert(out.end(), record.data.begin(), record.data.end());
  // The true checksum covers the bytes actually in `data`, even when data_length is forced to
  // another value.
  append_little_endian(out, record.checksum.value_or(PeerFrameParser::Fletcher16(record.data)), 2);
  append_little_endian(out, static_cast<std::uint32_t>(record.extra.size()), 2);
  out.insert(out.end(), record.extra.begin(), record.extra.end());
}

}  // namespace

std::size_t encoded_size(const OutgoingFrame& frame) {
  // Start markers and count, each record's fields, the end marker.
  std::size_t size = 4;
  for (const auto& record : frame.records) {
    size += 4 + record.name.size() + 4 + record.data.size() + 2 + 2 + record.extra.size();
  }
  return size;
}

void append_frame(FrameBytes& out, const OutgoingFrame& frame) {
  out.push_back(0xBE);
  out.push_back(0xEF);
  out.push_back(frame.count.value_or(static_cast<std::uint8_t>(frame.records.size())));
  for (const auto& record : frame.records) {
    append_record(out, record);
  }
  out.push_back(frame.end);
}

FrameBytes encode_frame(const OutgoingFrame& frame) {
  FrameBytes out;
  // Sized once, so a large record is copied once.
  out.reserve(encoded_size(frame));
  append_frame(out, frame);
  return out;
}

}  // namespace varrowick::livelink
