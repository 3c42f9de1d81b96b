/*
 * Feeds encoded byte sequences to a PeerFrameParser and checks which frames reach the subscribers
 * of its Received event. The fixture's subscriber keeps the records of each delivered frame in
 * frames_, and the tests compare those with what was encoded. The parser carries its state and its
 * memory of the last delivered frame from one call to the next, so the looping tests clear frames_
 * and put a differing frame between rounds. Time comes from now_, which moves when a test moves
 * it. The checksum tests and the threading test do without the fixture.
 */
#include "livelink/frames/peer_frame_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/livelink/frames/frame_bytes.h"

namespace varrowick::livelink {
namespace {

using namespace std::chrono_literals;
using testing::Bytes;
using testing::concat;
using testing::to_bytes;

// An empty extra stands for no extra at all: such a record is expected to arrive with ExtraText
// unset, not with an empty text. The remaining fields keep their defaults, and a test that wants a
// faulty record overwrites them afterwards.
OutgoingRecord record(std::string name, std::string_view data, std::string extra = "") {
  return {.name = std::move(name), .data = to_bytes(data), .extra = std::move(extra)};
}

// Leaves the count and the end byte at their defaults; tests of a zero count or a wrong end byte
// call encode_frame directly.
Bytes encode(std::vector<OutgoingRecord> records) {
  return encode_frame({.records = std::move(records)});
}

class PeerFrameParserTest : public ::testing::Test {
 protected:
  PeerFrameParserTest() {
    // The handler keeps the shared pointer from the arguments, so the records stay readable after
    // Feed has returned. The token is stored so that a test can take this subscriber away again.
    token_ = parser_.Received.subscribe([this](PeerFrameParser& sender, PeerFrameEventArgs& args) {
      EXPECT_EQ(&sender, &parser_);
      frames_.push_back(args.Records);
    });
  }

  void Feed(const Bytes& bytes) { parser_.Feed(bytes, bytes.size()); }

  // The last piece is cut to what is left: 10 bytes in chunks of 4 go in as 4, 4 and 2. The chunk
  // must not be 0, or the loop would never advance.
  void feed_in_chunks(const Bytes& bytes, std::size_t chunk) {
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
      const std::size_t n = std::min(chunk, bytes.size() - at);
      parser_.Feed(std::span(bytes).subspan(at, n), n);
    }
  }

  // The names of every delivered frame's records, one text per frame ("a,b").
  std::vector<std::string> delivered() const {
    std::vector<std::string> out;
    for (const auto& frame : frames_) {
      std::string names;
      for (const auto& record : *frame) {
        names += (names.empty() ? "" : ",") + record.Name;
      }
      out.push_back(names);
    }
    return out;
  }

  // Declared before parser_, so it is initialised by the time the parser receives the clock
  // function that reads it.
  std::chrono::steady_clock::time_point now_{};
  PeerFrameParser parser_{[this] { return now_; }};
  ReceivedEvent::Token token_ = 0;
  std::vector<std::shared_ptr<PeerFrameRecords>> frames_;
};

TEST(Fletcher16Test, MatchesKnownValues) {
  struct Case {
    Bytes data;
    std::uint16_t expected;
  };
  // For "abcde" the byte values add up to 495, and 495 % 255 = 240 = 0xF0, the low byte. The
  // running totals 97, 195, 294, 394 and 495 add up to 1475, and 1475 % 255 = 200 = 0xC8, the high
  // byte.
  const std::vector<Case> cases = {
      {{}, 0x0000},
      {to_bytes("abcde"), 0xC8F0},
      {to_bytes("abcdef"), 0x2057},
      {to_bytes("abcdefgh"), 0x0627},
      {Bytes(1000, 0xFF), 0x0000},  // 255 is 0 modulo 255
      {Bytes(1000, 0xFE), 0x4114},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PeerFrameParser::Fletcher16(c.data), c.expected) << c.data.size() << " bytes";
  }
}

// The checksum as defined: both sums reduced after every byte.
std::uint16_t fletcher16_by_the_book(const Bytes& data) {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  // Both sums stay below 255 between bytes, so no length of data can overflow them. That makes
  // this slow form a fit reference for an implementation that reduces less often.
  for (const std::uint8_t byte : data) {
    first = (first + byte) % 255;
    second = (second + first) % 255;
  }
  return static_cast<std::uint16_t>((second << 8) | first);
}

// The same seed gives the same bytes in every run; the unsigned multiplication wraps by
// definition. The byte is taken from bit 16 upwards because the lowest bits of such a generator
// repeat after a few steps.
Bytes noise(std::size_t size, std::uint32_t seed) {
  Bytes data(size);
  for (auto& byte : data) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(seed >> 16);
  }
  return data;
}

TEST(Fletcher16Test, LongDataMatchesTheSumsReducedAfterEveryByte) {
  // The sizes lie around the longest run that 32-bit sums can take without a reduction. Starting
  // from 254 each, 5802 bytes of 0xFF bring the second sum to at most 4294272227, and one byte
  // more could pass 4294967295. 11605 is two such runs and one byte.
  for (const Bytes& data : {Bytes(5802, 0xFF), Bytes(5803, 0xFE), Bytes(11605, 0xFE), Bytes(1048576, 0xFE),
                            noise(1048576, 7), noise(5801, 8)}) {
    EXPECT_EQ(PeerFrameParser::Fletcher16(data), fletcher16_by_the_book(data)) << data.size() << " bytes";
  }
}

TEST_F(PeerFrameParserTest, ChecksLargeRecordsWhateverTheChunking) {
  const Bytes data = noise(PeerFrameParser::kMaxDataLength, 3);
  const Bytes frame = encode({{.name = "large", .data = data}});
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{4096}, std::size_t{5803}, frame.size()}) {
    frames_.clear();
    feed_in_chunks(frame, chunk);
    // The chunk size as data makes this frame differ in each round. It also separates two feeds of
    // the large frame, which would otherwise be skipped as a repeat.
    Feed(encode({record("other", std::to_string(chunk))}));
    ASSERT_EQ(frames_.size(), 2u) << "chunk " << chunk;
    EXPECT_EQ(frames_[0]->front().Data, data);
  }
}

TEST_F(PeerFrameParserTest, DeliversRecordsWhateverTheChunking) {
  // The first record's data contains 0xBE 0xEF, the start markers. They must come through as data,
  // since inside a record the length decides where it ends.
  const Bytes frame = encode({record("first", "one\xBE\xEF\xFF"), record("second", "two", "Text,Color")});
  for (const std::size_t chunk :
       {std::size_t{1}, std::size_t{3}, std::size_t{5}, std::size_t{7}, frame.size()}) {
    frames_.clear();
    feed_in_chunks(frame, chunk);
    // Alternate the last record so that no frame repeats the one before it.
    Feed(encode({record("other", std::to_string(chunk))}));
    ASSERT_EQ(frames_.size(), 2u) << "chunk " << chunk;
    const auto& records = *frames_[0];
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Name, "first");
    EXPECT_EQ(records[0].Data, to_bytes("one\xBE\xEF\xFF"));
    EXPECT_FALSE(records[0].ExtraText.has_value());
    EXPECT_EQ(records[1].Name, "second");
    EXPECT_EQ(records[1].Data, to_bytes("two"));
    EXPECT_EQ(records[1].ExtraText, "Text,Color");
    EXPECT_FALSE(records[1].ReceivedName.has_value());
    EXPECT_EQ(records[1].Payload, nullptr);
    EXPECT_EQ(parser_.state(), ParserState::WaitStart);
  }
}

TEST_F(PeerFrameParserTest, FindsTheStartMarkersAmongOtherBytes) {
  const Bytes frame = encode({record("a", "1")});
  // The frame without its two start markers; each prefix below has to supply them.
  const Bytes body(frame.begin() + 2, frame.end());
  // Once 0xBE has been seen, the parser waits for 0xEF across other bytes, including a second
  // 0xBE. An 0xEF ahead of the first 0xBE has no effect.
  const std::vector<Bytes> prefixes = {{0xBE, 0xEF},
                                       {0xBE, 0x00, 0xEF},
                                       {0xEF, 0xBE, 0xEF},
                                       {0xBE, 0xBE, 0xEF},
                                       {0x01, 0xFF, 0xBE, 0x42, 0xEF}};
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    frames_.clear();
    Feed(concat({prefixes[i], body}));
    Feed(encode({record("b", "2")}));
    EXPECT_EQ(delivered(), (std::vector<std::string>{"a", "b"})) << "prefix " << i;
  }
}

TEST_F(PeerFrameParserTest, BoundsTheNameAndDataLengths) {
  struct Case {
    const char* what;
    OutgoingRecord record;
    bool accepted;
    std::size_t length_end = 0;  // where the refused length field ends
  };
  // The name length field ends at byte 7 of the frame. With a one-byte name and a four-byte data
  // length after it, the data length field ends at 7 + 1 + 4 = 12.
  const std::vector<Case> cases = {
      {"name of 10000", {.name = std::string(10000, 'n'), .data = to_bytes("d")}, true},
      {"name length 10001", {.name = std::string(10001, 'n'), .data = to_bytes("d")}, false, 7},
      {"name length 0", {.name = "", .data = to_bytes("d")}, false, 7},
      {"name length -1", {.name = "n", .data = to_bytes("d"), .name_length = -1}, false, 7},
      {"data of 1 MiB", {.name = "n", .data = Bytes(1048576, 'd')}, true},
      {"data length 1048577", {.name = "n", .data = Bytes(1048577, 'd')}, false, 12},
      {"data length 0", {.name = "n", .data = {}}, false, 12},
      {"data length negative", {.name = "n", .data = to_bytes("d"), .data_length = -5}, false, 12},
  };
  for (const auto& c : cases) {
    frames_.clear();
    const Bytes frame = encode({c.record});
    if (c.accepted) {
      Feed(frame);
      EXPECT_EQ(frames_.size(), 1u) << c.what;
    } else {
      // Refused as soon as the length field is complete; the rest is searched for a new start.
      parser_.Feed(frame, c.length_end);
      EXPECT_EQ(parser_.state(), ParserState::WaitStart) << c.what;
    }
    // The case's own text as data keeps this frame from repeating the one that ended the round
    // before.
    Feed(encode({record("next", c.what)}));
    EXPECT_EQ(frames_.size(), c.accepted ? 2u : 1u) << c.what;
    EXPECT_EQ(frames_.back()->front().Name, "next") << c.what;
  }
}

TEST_F(PeerFrameParserTest, DropsTheWholeFrameWhenAChecksumFails) {
  OutgoingRecord bad = record("second", "two");
  // The sum is formed as an int, so the cast is needed to bring 0xFFFF + 1 back to 0, which still
  // differs from the right checksum.
  bad.checksum = static_cast<std::uint16_t>(PeerFrameParser::Fletcher16(bad.data) + 1);
  // The first record is intact, yet it must not be delivered on its own: subscribers get a frame
  // complete or not at all.
  Feed(encode({record("first", "one"), bad}));
  EXPECT_TRUE(frames_.empty());
  Feed(encode({record("next", "x")}));
  EXPECT_EQ(delivered(), std::vector<std::string>{"next"});
}

TEST_F(PeerFrameParserTest, ReadsTheChecksumFirstSumFirst) {
  // Exchanges the two bytes: 0xC8F0 becomes 0xF0C8. The cast drops the bits that the left shift
  // pushes above the sixteenth.
  const auto swapped = [](const Bytes& data) {
    const std::uint16_t sum = PeerFrameParser::Fletcher16(data);
    return static_cast<std::uint16_t>((sum << 8) | (sum >> 8));
  };
  OutgoingRecord differing = record("differing", "abcde");  // sums 0xF0 and 0xC8
  differing.checksum = swapped(differing.data);
  OutgoingRecord equal = record("equal", "\x01");  // both sums 1
  equal.checksum = swapped(equal.data);
  // The exchange spoils the first frame but leaves 0x0101 of the second unchanged. Only "equal"
  // arriving therefore shows that the byte order is checked.
  Feed(concat({encode({differing}), encode({equal})}));
  EXPECT_EQ(delivered(), std::vector<std::string>{"equal"});
}

TEST_F(PeerFrameParserTest, ReadsACountOfZeroAsOneRecord) {
  Feed(encode_frame({.records = {record("plain", "1")}, .count = 0}));
  Feed(encode_frame({.records = {record("with extra", "2", "Extra")}, .count = 0}));
  EXPECT_EQ(delivered(), (std::vector<std::string>{"plain", "with extra"}));
  EXPECT_EQ(frames_[1]->front().ExtraText, "Extra");
}

TEST_F(PeerFrameParserTest, SkipsAFrameThatRepeatsTheLastOne) {
  const Bytes a = encode({record("a", "1")});
  const Bytes b = encode({record("b", "1")});
  // A frame is compared with the one directly before it, so the second "a" is skipped while the
  // one after "b" is delivered again.
  Feed(concat({a, a, b, a}));
  EXPECT_EQ(delivered(), (std::vector<std::string>{"a", "b", "a"}));

  // Only the last record counts: different earlier records still make a repeat.
  frames_.clear();
  Feed(encode({record("x", "1"), record("last", "same")}));
  Feed(encode({record("y", "2"), record("last", "same")}));
  EXPECT_EQ(delivered(), std::vector<std::string>{"x,last"});
}

TEST_F(PeerFrameParserTest, DropsAFrameWithAWrongEndByte) {
  const Bytes next = encode({record("next", "1")});
  // The 0xBE that closes the broken frame is consumed, so the 0xEF... after it starts nothing.
  Feed(concat({encode_frame({.records = {record("broken", "1")}, .end = 0xBE}),
               Bytes(next.begin() + 1, next.end())}));
  // Had that 0xBE been taken as a start marker, it would have completed a valid "next" frame with
  // the bytes behind it, and frames_ would hold one entry.
  EXPECT_TRUE(frames_.empty());
  Feed(next);
  EXPECT_EQ(delivered(), std::vector<std::string>{"next"});
}

TEST_F(PeerFrameParserTest, DropsAHalfFrameAfterAPauseOfMoreThanFiveSeconds) {
  const Bytes frame = encode({record("paused", "data")});
  // The first 7 bytes run to the end of the name length, so the cut at 9 falls two bytes into the
  // name.
  const Bytes head(frame.begin(), frame.begin() + 9);
  const Bytes tail(frame.begin() + 9, frame.end());

  Feed(head);
  // A pause of exactly five seconds still continues the frame; the second half adds one nanosecond
  // to cross the limit.
  now_ += 5000ms;
  Feed(tail);
  EXPECT_EQ(delivered(), std::vector<std::string>{"paused"});

  frames_.clear();
  Feed(head);
  now_ += 5000ms + 1ns;
  Feed(tail);
  EXPECT_TRUE(frames_.empty());
  EXPECT_EQ(parser_.state(), ParserState::WaitStart);
  Feed(encode({record("after", "data")}));
  EXPECT_EQ(delivered(), std::vector<std::string>{"after"});
}

TEST_F(PeerFrameParserTest, ConsumesFramesWithoutSubscribersAndForgetsNothing) {
  const Bytes a = encode({record("a", "1")});
  const Bytes b = encode({record("b", "2")});
  Feed(a);
  ASSERT_TRUE(parser_.Received.unsubscribe(token_));
  EXPECT_FALSE(parser_.Received.unsubscribe(token_));
  Feed(b);  // consumed unseen; the repeat memory still holds "a"
  EXPECT_EQ(parser_.state(), ParserState::WaitStart);
  parser_.Received.subscribe(
      [this](PeerFrameParser&, PeerFrameEventArgs& args) { frames_.push_back(args.Records); });
  Feed(a);  // a repeat of the last frame seen by a subscriber
  Feed(b);
  // The "a" here was delivered before the unsubscribe; the one fed after the new subscription was
  // skipped.
  EXPECT_EQ(delivered(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PeerFrameParserTest, PassesASubscribersExceptionOnAndStaysReady) {
  // This subscriber comes after the fixture's own, which has already recorded the frame when the
  // exception leaves Feed. That is why "fails" appears among the delivered names.
  parser_.Received.subscribe([](PeerFrameParser&, PeerFrameEventArgs& args) {
    if (args.Records->front().Name == "fails") {
      throw std::runtime_error("subscriber failed");
    }
  });
  EXPECT_THROW(Feed(encode({record("fails", "1")})), std::runtime_error);
  EXPECT_EQ(parser_.state(), ParserState::WaitStart);
  Feed(encode({record("next", "1")}));
  EXPECT_EQ(delivered(), (std::vector<std::string>{"fails", "next"}));
}

TEST_F(PeerFrameParserTest, ReadsOnlyTheCountedBytes) {
  Bytes bytes = encode({record("a", "1")});
  const std::size_t frame_size = bytes.size();
  // If the parser read past the count, one of these 0xBE bytes would take it out of WaitStart.
  bytes.resize(frame_size + 20, 0xBE);
  parser_.Feed(bytes, frame_size);
  EXPECT_EQ(parser_.state(), ParserState::WaitStart);

  const Bytes b = encode({record("b", "1")});
  // The count asks for one byte more than the span holds. The bytes that exist are still parsed
  // before the throw, so "b" is delivered.
  EXPECT_THROW(parser_.Feed(b, b.size() + 1), std::out_of_range);
  EXPECT_EQ(delivered(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PeerFrameParserTest, DecodesNamesAndExtraTextsAsUtf8) {
  // The literal is split before the "e" because a hex escape takes in every hex digit that
  // follows, and "\x9Fe" would be read as one escape.
  Feed(
      encode({record("Gr\xC3\xBC\xC3\x9F"
                     "e\xFF",
                     "1", "\xE2\x82\xAC\xC0\xAF")}));
  ASSERT_EQ(frames_.size(), 1u);
  // The stray 0xFF becomes one replacement character, EF BF BD. In the extra text below, 0xC0 and
  // 0xAF become one each.
  EXPECT_EQ(frames_[0]->front().Name,
            "Gr\xC3\xBC\xC3\x9F"
            "e\xEF\xBF\xBD");
  EXPECT_EQ(frames_[0]->front().ExtraText, "\xE2\x82\xAC\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(ReceivedEventTest, SubscribesAndUnsubscribesFromManyThreads) {
  PeerFrameParser parser;
  std::atomic<int> calls = 0;
  constexpr int kThreads = 8;
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      std::vector<ReceivedEvent::Token> tokens;
      for (int i = 0; i < kPerThread; ++i) {
        tokens.push_back(
            parser.Received.subscribe([&calls](PeerFrameParser&, PeerFrameEventArgs&) { ++calls; }));
      }
      // Every second token is given back, 100 of 200 per thread, while other threads are still
      // subscribing.
      for (std::size_t i = 0; i < tokens.size(); i += 2) {
        EXPECT_TRUE(parser.Received.unsubscribe(tokens[i]));
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  // Fed only after all threads are joined, so the set of subscribers is settled: 8 * 200 / 2 = 800
  // calls.
  const Bytes frame = encode({record("a", "1")});
  parser.Feed(frame, frame.size());
  EXPECT_EQ(calls, kThreads * kPerThread / 2);
  EXPECT_THROW(parser.Received.subscribe(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace varrowick::livelink
