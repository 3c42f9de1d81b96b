#pragma once
// Cuts the byte stream from the development host into frames, checks every record's data against
// its Fletcher-16 checksum and raises Received with the records of each complete frame, unless the
// frame repeats the one before it. Bad input is dropped silently; nothing it holds outgrows one
// frame of at most 255 records of bounded size.
//
// Feed is never entered by two threads at once (the link keeps one receive outstanding), so the
// parser takes no lock; only Received may be used from any thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "livelink/frames/detail/fletcher16_sums.h"
#include "livelink/frames/parser_state.h"
#include "livelink/frames/peer_frame_event_args.h"
#include "livelink/frames/peer_frame_record.h"
#include "livelink/frames/received_event.h"

namespace varrowick::livelink {

class PeerFrameParser {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr std::int32_t kMaxNameLength = 10000;
  static constexpr std::int32_t kMaxDataLength = 1048576;
  // Bytes that stop for longer than this drop the half-read frame.
  static constexpr std::chrono::duration<double, std::milli> kPauseLimit{5000.0};

  PeerFrameParser();
  // `clock` tells the time for the pause rule; tests pass their own.
  explicit PeerFrameParser(Clock clock);
  PeerFrameParser(const PeerFrameParser&) = delete;
  PeerFrameParser& operator=(const PeerFrameParser&) = delete;

  // Parses the first `count` bytes of `data`. Frames complete within them are delivered through
  // Received on this thread before Feed returns; a subscriber's exception leaves Feed at once (the
  // rest of these bytes is not read) with the parser ready for the next frame. A count beyond the
  // data parses the data, then throws std::out_of_range.
  void Feed(std::span<const std::uint8_t> data, std::size_t count);
  void ProcessByte(std::uint8_t byte);

  static std::uint16_t Fletcher16(std::span<const std::uint8_t> data);

  ParserState state() const { return state_; }

  ReceivedEvent Received;

 private:
  // The completion of each field, whether its bytes came one at a time or in a run.
  void on_number(std::uint32_t value);
  void on_text(std::span<const std::uint8_t> bytes);
  void on_data();
  // Appends `run` to the name, data or extra text being read (at most the bytes it still misses) and
  // completes the field when it is whole; gives how many bytes it took.
  std::size_t take_field_bytes(std::span<const std::uint8_t> run);
  // The size of the number being read in this state; 0 in a state that reads no number.
  std::size_t number_size() const;
  // Bytes still to come of the name, data or extra text being read; 0 in any other state.
  std::size_t missing_field_bytes() const;
  // Moves on to `next`, or drops the frame when the field just read is not valid.
  void go_on_if(bool valid, ParserState next);
  void finish_record();
  void end_frame(std::uint8_t byte);
  void drop_frame();

  // The bytes of a number, name or extra text being read. Data is collected straight into
  // current_data_, sized once to its length, and handed to its record without another copy.
  std::vector<std::uint8_t> buffer_;
  std::vector<std::uint8_t> current_data_;
  PeerFrameRecords records_;
  std::optional<std::string> previous_name_;
  ParserState state_ = ParserState::WaitStart;
  std::int32_t name_length_ = 0;
  std::int32_t data_length_ = 0;
  std::uint16_t checksum_ = 0;
  detail::Fletcher16Sums data_sums_;  // over the data collected so far
  std::uint8_t records_left_ = 0;
  std::uint16_t extra_length_ = 0;
  std::uint16_t previous_checksum_ = 0;
  std::string current_name_;
  Clock clock_;
  std::chrono::steady_clock::time_point last_input_;
};

}  // namespace varrowick::livelink
