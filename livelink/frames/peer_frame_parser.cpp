/*
 * Runs the state machine that turns received bytes into records. Feed cuts its input into marker
 * bytes, whole numbers and runs of field bytes; on_number, on_text and on_data then judge the
 * finished field and choose the next state, so pauses aside it does not matter where the stream
 * was split. A record enters records_ once its checksum matches, and end_frame hands the finished
 * list to the subscribers. A bad length, checksum or end marker leads through drop_frame back to
 * waiting for a start marker.
 */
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

// Walks from the last byte to the first, shifting as it goes: 10 27 00 00 gives 0x2710, which is
// 10000.
std::uint32_t little_endian(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) {
    value = (value << 8) | bytes[i];
  }
  return value;
}

}  // namespace

PeerFrameParser::PeerFrameParser() : PeerFrameParser([] { return std::chrono::steady_clock::now(); }) {}

// clock_ is declared before last_input_, so it is already in place when the second initializer
// calls it.
PeerFrameParser::PeerFrameParser(Clock clock) : clock_(std::move(clock)), last_input_(clock_()) {}

void PeerFrameParser::Feed(std::span<const std::uint8_t> data, std::size_t count) {
  const auto now = clock_();
  // The pause counts only inside a frame, and one of exactly 5000 ms still keeps it. The time is
  // noted on each call, even one that brings no bytes.
  if (state_ != ParserState::WaitStart &&
      std::chrono::duration<double, std::milli>(now - last_input_) > kPauseLimit) {
    drop_frame();
  }
  last_input_ = now;
  std::span<const std::uint8_t> left = data.first(std::min(count, data.size()));
  while (!left.empty()) {
    // Inside a name, data or extra text no byte can change the state until the field is whole, and a
    // number whose bytes are all here is read at once: only marker bytes go one at a time.
    if (state_ == ParserState::Name || state_ == ParserState::Data || state_ == ParserState::ExtraText) {
      left = left.subspan(take_field_bytes(left));
      continue;
    }
    const std::size_t width = number_size();
    // A number is read at once only if none of it is waiting in buffer_. When three bytes of a
    // length came with the previous call, the fourth goes through ProcessByte, which completes it.
    if (width != 0 && buffer_.empty() && left.size() >= width) {
      const std::uint32_t value = little_endian(left.first(width));
      left = left.subspan(width);
      on_number(value);
    } else {
      ProcessByte(left.front());
      left = left.subspan(1);
    }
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
      // A count of 0 is read as one record, because finish_record is first asked after a record
      // has been parsed. So records_ is never empty when the end marker is due.
      records_.reserve(std::max<std::size_t>(byte, 1));
      state_ = ParserState::NameLength;
      break;
    case ParserState::NameLength:
    case ParserState::DataLength:
    case ParserState::Checksum:
    case ParserState::ExtraLength:
      buffer_.push_back(byte);
      if (buffer_.size() == number_size()) {
        const std::uint32_t value = little_endian(buffer_);
        // Emptied before on_number moves on: a name or extra text that follows collects in the
        // same buffer and works out its missing bytes from the buffer's size.
        buffer_.clear();
        on_number(value);
      }
      break;
    case ParserState::Name:
    case ParserState::Data:
    case ParserState::ExtraText:
      take_field_bytes(std::span(&byte, 1));
      break;
    case ParserState::WaitEnd:
      end_frame(byte);
      break;
    default:
      throw std::out_of_range("PeerFrameParser: unknown parser state");
  }
}

std::size_t PeerFrameParser::number_size() const {
  switch (state_) {
    case ParserState::NameLength:
    case ParserState::DataLength:
      return 4;
    case ParserState::Checksum:
    case ParserState::ExtraLength:
      return 2;
    default:
      return 0;
  }
}

std::size_t PeerFrameParser::missing_field_bytes() const {
  switch (state_) {
    case ParserState::Name:
      // Cannot go below zero: lengths are checked before the state is entered, and
      // take_field_bytes never takes more than is missing.
      return static_cast<std::size_t>(name_length_) - buffer_.size();
    case ParserState::Data:
      return static_cast<std::size_t>(data_length_) - current_data_.size();
    case ParserState::ExtraText:
      return std::size_t{extra_length_} - buffer_.size();
    default:
      return 0;
  }
}

std::size_t PeerFrameParser::take_field_bytes(std::span<const std::uint8_t> run) {
  const std::size_t missing = missing_field_bytes();
  const std::size_t taken = std::min(missing, run.size());
  run = run.first(taken);
  if (state_ == ParserState::Data) {
    current_data_.insert(current_data_.end(), run.begin(), run.end());
    // Summed as the pieces arrive, so the checksum is ready with the last byte and the data is not
    // walked again.
    data_sums_.add(run);
    if (taken == missing) {
      on_data();
    }
  } else if (buffer_.empty() && taken == missing) {
    on_text(run);  // the whole text is at hand: decoded without collecting it first
  } else {
    if (buffer_.empty()) {
      buffer_.reserve(missing);  // sized to the field, so it never grows by doubling
    }
    buffer_.insert(buffer_.end(), run.begin(), run.end());
    if (taken == missing) {
      // on_text reads straight from buffer_, so the buffer may be cleared only after it returns.
      on_text(buffer_);
      buffer_.clear();
    }
  }
  return taken;
}

void PeerFrameParser::on_number(std::uint32_t value) {
  switch (state_) {
    case ParserState::NameLength:
      // As a signed number, a length above 0x7FFFFFFF turns negative (FF FF FF FF is -1) and fails
      // the lower bound below.
      name_length_ = static_cast<std::int32_t>(value);
      go_on_if(name_length_ >= 1 && name_length_ <= kMaxNameLength, ParserState::Name);
      break;
    case ParserState::DataLength:
      data_length_ = static_cast<std::int32_t>(value);
      go_on_if(data_length_ >= 1 && data_length_ <= kMaxDataLength, ParserState::Data);
      // The state shows whether go_on_if accepted the length. Memory is reserved only then, so a
      // bogus length cannot ask for more than kMaxDataLength bytes.
      if (state_ == ParserState::Data) {
        current_data_.reserve(static_cast<std::size_t>(data_length_));
        data_sums_ = {};
      }
      break;
    case ParserState::Checksum:
      if (value == checksum_) {
        // Made from its fields: emplace_back() would clear the whole record first.
        records_.push_back(PeerFrameRecord{.Name = std::move(current_name_),
                                           .Data = std::move(current_data_),
                                           .ExtraText = std::nullopt,
                                           .ReceivedName = std::nullopt,
                                           .Payload = nullptr});
        // missing_field_bytes counts from current_data_.size(), so the next record has to start
        // with an empty vector.
        current_data_ = {};
      }
      // A mismatch drops the whole frame, including records whose checksums were right.
      go_on_if(value == checksum_, ParserState::ExtraLength);
      break;
    case ParserState::ExtraLength:
      extra_length_ = static_cast<std::uint16_t>(value);
      if (extra_length_ != 0) {
        state_ = ParserState::ExtraText;
      } else {
        finish_record();
      }
      break;
    default:
      break;
  }
}

void PeerFrameParser::on_text(std::span<const std::uint8_t> bytes) {
  if (state_ == ParserState::Name) {
    current_name_ = decode_utf8(bytes);
    state_ = ParserState::DataLength;
  } else {
    // The record was added when its checksum matched, so back() is the one this text belongs to.
    records_.back().ExtraText = decode_utf8(bytes);
    finish_record();
  }
}

void PeerFrameParser::on_data() {
  // Holds the computed checksum, not the received one; it stays set after the match, and end_frame
  // uses it to recognise a repeat.
  checksum_ = data_sums_.value();
  state_ = ParserState::Checksum;
}

void PeerFrameParser::go_on_if(bool valid, ParserState next) {
  if (valid) {
    state_ = next;
  } else {
    drop_frame();
  }
}

void PeerFrameParser::finish_record() {
  // With a count of 3 the counter goes 3, 2, 1, and the third record leads to the end marker.
  if (records_left_ > 1) {
    --records_left_;
    state_ = ParserState::NameLength;
  } else {
    state_ = ParserState::WaitEnd;
  }
}

void PeerFrameParser::end_frame(std::uint8_t byte) {
  const auto subscribers = Received.snapshot();
  // A frame that nobody listens to is dropped before previous_name_ is updated, so the same frame
  // sent again after someone subscribes is still delivered.
  if (byte != kEndMarker || !subscribers || subscribers->empty()) {
    drop_frame();
    return;
  }
  // The frame's last record holds the current name: a frame reaches its end only through it.
  const std::string& current_name = records_.back().Name;
  // Compares the name and data checksum of the last record. previous_name_ starts out unset and
  // equals no name, so the first frame is never a repeat.
  const bool repeat = previous_name_ == current_name && previous_checksum_ == checksum_;
  previous_checksum_ = checksum_;
  previous_name_ = current_name;
  PeerFrameEventArgs args{std::make_shared<PeerFrameRecords>(std::move(records_))};
  records_.clear();
  // Back to the start before any subscriber runs, so that one that throws leaves a parser ready
  // for the next frame.
  state_ = ParserState::WaitStart;
  if (repeat) {
    return;
  }
  // The subscribers run in the order they were added and share one args object, so a change one
  // makes to it is seen by the next.
  for (const auto& subscription : *subscribers) {
    subscription.handler(*this, args);
  }
}

// Leaves previous_name_ and previous_checksum_ alone, so a repeat is still recognised after a
// broken frame in between. The lengths and counters need no reset, as each is set again before it
// is used.
void PeerFrameParser::drop_frame() {
  state_ = ParserState::WaitStart;
  buffer_.clear();
  current_data_.clear();
  records_.clear();
}

}  // namespace varrowick::livelink
