#include "livelink/frames/peer_frame_parser.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "livelink/frames/utf8_text.h"

namespace varrowick::livelink {
namespace {

constexpr std::uint8_t kStartMarker1 = 0xBE;
constexpr std::uint8_t kStartMarker2 = 0xEF;
constexpr std::uint8_t kEndMarker = 0xFF;

}  // namespace

PeerFrameParser::PeerFrameParser() : PeerFrameParser([] { return std::chrono::steady_clock::now(); }) {}

PeerFrameParser::PeerFrameParser(Clock clock) : clock_(std::move(clock)), last_input_(clock_()) {}

void PeerFrameParser::Feed(std::span<const std::uint8_t> data, std::size_t count) {
  const auto now = clock_();
  if (state_ != ParserState::WaitStart &&
      std::chrono::duration<double, std::milli>(now - last_input_) > kPauseLimit) {
    DropFrame();
  }
  last_input_ = now;
  const std::size_t available = std::min(count, data.size());
  std::size_t at = 0;
  while (at < available) {
    // Inside a name, data or extra text no byte can change the state until the field's last one:
    // append such a run to the collection buffer at once and let ProcessByte take the last byte.
    const std::size_t missing = MissingFieldBytes();
    if (missing > 1) {
      const std::size_t run = std::min(missing - 1, available - at);
      buffer_.reserve(buffer_.size() + missing);
      buffer_.insert(buffer_.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                     data.begin() + static_cast<std::ptrdiff_t>(at + run));
      at += run;
      if (at == available) {
        break;
      }
    }
    ProcessByte(data[at++]);
  }
  if (count > data.size()) {
    throw std::out_of_range("PeerFrameParser::Feed: count exceeds the data");
  }
}

void PeerFrameParser::ProcessByte(std::uint8_t byte) {
  switch (state_) {
    case ParserState::WaitStart:
      if (byte == kStartMarker1) {
        records_.clear();
        state_ = ParserState::WaitSecondMagic;
      }
      break;
    case ParserState::WaitSecondMagic:
      if (byte == kStartMarker2) {
        state_ = ParserState::RecordCount;
      }
      break;
    case ParserState::RecordCount:
      records_left_ = byte;
      state_ = ParserState::NameLength;
      break;
    case ParserState::NameLength:
      if (const auto length = CollectNumber(byte, 4)) {
        name_length_ = static_cast<std::int32_t>(*length);
        GoOnIf(name_length_ >= 1 && name_length_ <= kMaxNameLength, ParserState::Name);
      }
      break;
    case ParserState::Name:
      if (auto name = CollectText(byte, static_cast<std::size_t>(name_length_))) {
        current_name_ = std::move(*name);
        state_ = ParserState::DataLength;
      }
      break;
    case ParserState::DataLength:
      if (const auto length = CollectNumber(byte, 4)) {
        data_length_ = static_cast<std::int32_t>(*length);
        GoOnIf(data_length_ >= 1 && data_length_ <= kMaxDataLength, ParserState::Data);
      }
      break;
    case ParserState::Data:
      if (Collect(byte, static_cast<std::size_t>(data_length_))) {
        current_data_.assign(buffer_.begin(), buffer_.end());
        buffer_.clear();
        checksum_ = Fletcher16(current_data_);
        state_ = ParserState::Checksum;
      }
      break;
    case ParserState::Checksum:
      if (const auto received = CollectNumber(byte, 2)) {
        if (*received == checksum_) {
          PeerFrameRecord& record = records_.emplace_back();
          record.Name = current_name_;
          record.Data = std::move(current_data_);
          current_data_.clear();
        }
        GoOnIf(*received == checksum_, ParserState::ExtraLength);
      }
      break;
    case ParserState::ExtraLength:
      if (const auto length = CollectNumber(byte, 2)) {
        extra_length_ = static_cast<std::uint16_t>(*length);
        if (extra_length_ != 0) {
          state_ = ParserState::ExtraText;
        } else {
          FinishRecord();
        }
      }
      break;
    case ParserState::ExtraText:
      if (auto text = CollectText(byte, extra_length_)) {
        records_.back().ExtraText = std::move(*text);
        FinishRecord();
      }
      break;
    case ParserState::WaitEnd:
      EndFrame(byte);
      break;
    default:
      throw std::out_of_range("PeerFrameParser: unknown parser state");
  }
}

std::size_t PeerFrameParser::MissingFieldBytes() const {
  switch (state_) {
    case ParserState::Name:
      return static_cast<std::size_t>(name_length_) - buffer_.size();
    case ParserState::Data:
      return static_cast<std::size_t>(data_length_) - buffer_.size();
    case ParserState::ExtraText:
      return extra_length_ - buffer_.size();
    default:
      return 0;
  }
}

// The buffer is sized to the field it reads, never beyond: its growth would otherwise double.
bool PeerFrameParser::Collect(std::uint8_t byte, std::size_t size) {
  buffer_.reserve(size);
  buffer_.push_back(byte);
  return buffer_.size() == size;
}

std::optional<std::uint32_t> PeerFrameParser::CollectNumber(std::uint8_t byte, std::size_t size) {
  if (!Collect(byte, size)) {
    return std::nullopt;
  }
  std::uint32_t value = 0;
  for (std::size_t i = size; i-- > 0;) {
    value = (value << 8) | buffer_[i];
  }
  buffer_.clear();
  return value;
}

std::optional<std::string> PeerFrameParser::CollectText(std::uint8_t byte, std::size_t size) {
  if (!Collect(byte, size)) {
    return std::nullopt;
  }
  std::string text = DecodeUtf8(buffer_);
  buffer_.clear();
  return text;
}

void PeerFrameParser::GoOnIf(bool valid, ParserState next) {
  if (valid) {
    state_ = next;
  } else {
    DropFrame();
  }
}

void PeerFrameParser::FinishRecord() {
  if (records_left_ > 1) {
    --records_left_;
    state_ = ParserState::NameLength;
  } else {
    state_ = ParserState::WaitEnd;
  }
}

void PeerFrameParser::EndFrame(std::uint8_t byte) {
  const auto subscribers = Received.Snapshot();
  if (byte != kEndMarker || !subscribers || subscribers->empty()) {
    DropFrame();
    return;
  }
  const bool repeat = previous_name_ == current_name_ && previous_checksum_ == checksum_;
  previous_checksum_ = checksum_;
  previous_name_ = current_name_;
  PeerFrameEventArgs args{std::make_shared<PeerFrameRecords>(std::move(records_))};
  records_.clear();
  // Back to the start before any subscriber runs, so that one that throws leaves a parser ready
  // for the next frame.
  state_ = ParserState::WaitStart;
  if (repeat) {
    return;
  }
  for (const auto& subscription : *subscribers) {
    subscription.handler(*this, args);
  }
}

void PeerFrameParser::DropFrame() {
  state_ = ParserState::WaitStart;
  buffer_.clear();
  current_data_.clear();
  records_.clear();
}

}  // namespace varrowick::livelink
