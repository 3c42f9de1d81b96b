#include "livelink/frame_writer/frame_writer.h"

#include "livelink/frames/peer_frame_parser.h"

namespace varrowick::livelink {
namespace {

void AppendLittleEndian(FrameBytes& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
}

template <class Field>
void AppendLength(FrameBytes& out, const std::optional<std::int32_t>& forced, const Field& field) {
  AppendLittleEndian(out,
                     static_cast<std::uint32_t>(forced.value_or(static_cast<std::int32_t>(field.size()))), 4);
}

void AppendRecord(FrameBytes& out, const OutgoingRecord& record) {
  AppendLength(out, record.name_length, record.name);
  out.insert(out.end(), record.name.begin(), record.name.end());
  AppendLength(out, record.data_length, record.data);
  out.insert(out.end(), record.data.begin(), record.data.end());
  AppendLittleEndian(out, record.checksum.value_or(PeerFrameParser::Fletcher16(record.data)), 2);
  AppendLittleEndian(out, static_cast<std::uint32_t>(record.extra.size()), 2);
  out.insert(out.end(), record.extra.begin(), record.extra.end());
}

}  // namespace

void AppendFrame(FrameBytes& out, const OutgoingFrame& frame) {
  out.push_back(0xBE);
  out.push_back(0xEF);
  out.push_back(frame.count.value_or(static_cast<std::uint8_t>(frame.records.size())));
  for (const auto& record : frame.records) {
    AppendRecord(out, record);
  }
  out.push_back(frame.end);
}

FrameBytes EncodeFrame(const OutgoingFrame& frame) {
  FrameBytes out;
  AppendFrame(out, frame);
  return out;
}

}  // namespace varrowick::livelink
