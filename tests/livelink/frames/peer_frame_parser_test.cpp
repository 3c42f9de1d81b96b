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
using testing::Concat;
using testing::ToBytes;

OutgoingRecord Record(std::string name, std::string_view data, std::string extra = "") {
  return {.name = std::move(name), .data = ToBytes(data), .extra = std::move(extra)};
}

Bytes Frame(std::vector<OutgoingRecord> records) {
  return EncodeFrame({.records = std::move(records)});
}

class PeerFrameParserTest : public ::testing::Test {
 protected:
  PeerFrameParserTest() {
    token = parser.Received.Subscribe([this](PeerFrameParser& sender, PeerFrameEventArgs& args) {
      EXPECT_EQ(&sender, &parser);
      frames.push_back(args.Records);
    });
  }

  void Feed(const Bytes& bytes) { parser.Feed(bytes, bytes.size()); }

  void FeedInChunks(const Bytes& bytes, std::size_t chunk) {
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
      const std::size_t n = std::min(chunk, bytes.size() - at);
      parser.Feed(std::span(bytes).subspan(at, n), n);
    }
  }

  // The names of every delivered frame's records, one text per frame ("a,b").
  std::vector<std::string> Delivered() const {
    std::vector<std::string> out;
    for (const auto& frame : frames) {
      std::string names;
      for (const auto& record : *frame) {
        names += (names.empty() ? "" : ",") + record.Name;
      }
      out.push_back(names);
    }
    return out;
  }

  std::chrono::steady_clock::time_point now{};
  PeerFrameParser parser{[this] { return now; }};
  ReceivedEvent::Token token = 0;
  std::vector<std::shared_ptr<PeerFrameRecords>> frames;
};

TEST(Fletcher16Test, MatchesKnownValues) {
  struct Case {
    Bytes data;
    std::uint16_t expected;
  };
  const std::vector<Case> cases = {
      {{}, 0x0000},
      {ToBytes("abcde"), 0xC8F0},
      {ToBytes("abcdef"), 0x2057},
      {ToBytes("abcdefgh"), 0x0627},
      {Bytes(1000, 0xFF), 0x0000},  // 255 is 0 modulo 255
      {Bytes(1000, 0xFE), 0x4114},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PeerFrameParser::Fletcher16(c.data), c.expected) << c.data.size() << " bytes";
  }
}

// The checksum as defined: both sums reduced after every byte.
std::uint16_t Fletcher16ByTheBook(const Bytes& data) {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  for (const std::uint8_t byte : data) {
    first = (first + byte) % 255;
    second = (second + first) % 255;
  }
  return static_cast<std::uint16_t>((second << 8) | first);
}

Bytes Noise(std::size_t size, std::uint32_t seed) {
  Bytes data(size);
  for (auto& byte : data) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<std::uint8_t>(seed >> 16);
  }
  return data;
}

TEST(Fletcher16Test, LongDataMatchesTheSumsReducedAfterEveryByte) {
  for (const Bytes& data : {Bytes(5802, 0xFF), Bytes(5803, 0xFE), Bytes(11605, 0xFE), Bytes(1048576, 0xFE),
                            Noise(1048576, 7), Noise(5801, 8)}) {
    EXPECT_EQ(PeerFrameParser::Fletcher16(data), Fletcher16ByTheBook(data)) << data.size() << " bytes";
  }
}

TEST_F(PeerFrameParserTest, ChecksLargeRecordsWhateverTheChunking) {
  const Bytes data = Noise(PeerFrameParser::kMaxDataLength, 3);
  const Bytes frame = Frame({{.name = "large", .data = data}});
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{4096}, std::size_t{5803}, frame.size()}) {
    frames.clear();
    FeedInChunks(frame, chunk);
    Feed(Frame({Record("other", std::to_string(chunk))}));
    ASSERT_EQ(frames.size(), 2u) << "chunk " << chunk;
    EXPECT_EQ(frames[0]->front().Data, data);
  }
}

TEST_F(PeerFrameParserTest, DeliversRecordsWhateverTheChunking) {
  const Bytes frame = Frame({Record("first", "one\xBE\xEF\xFF"), Record("second", "two", "Text,Color")});
  for (const std::size_t chunk :
       {std::size_t{1}, std::size_t{3}, std::size_t{5}, std::size_t{7}, frame.size()}) {
    frames.clear();
    FeedInChunks(frame, chunk);
    // Alternate the last record so that no frame repeats the one before it.
    Feed(Frame({Record("other", std::to_string(chunk))}));
    ASSERT_EQ(frames.size(), 2u) << "chunk " << chunk;
    const auto& records = *frames[0];
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Name, "first");
    EXPECT_EQ(records[0].Data, ToBytes("one\xBE\xEF\xFF"));
    EXPECT_FALSE(records[0].ExtraText.has_value());
    EXPECT_EQ(records[1].Name, "second");
    EXPECT_EQ(records[1].Data, ToBytes("two"));
    EXPECT_EQ(records[1].ExtraText, "Text,Color");
    EXPECT_FALSE(records[1].ReceivedName.has_value());
    EXPECT_EQ(records[1].Payload, nullptr);
    EXPECT_EQ(parser.State(), ParserState::WaitStart);
  }
}

TEST_F(PeerFrameParserTest, FindsTheStartMarkersAmongOtherBytes) {
  const Bytes frame = Frame({Record("a", "1")});
  const Bytes body(frame.begin() + 2, frame.end());
  const std::vector<Bytes> prefixes = {{0xBE, 0xEF},
                                       {0xBE, 0x00, 0xEF},
                                       {0xEF, 0xBE, 0xEF},
                                       {0xBE, 0xBE, 0xEF},
                                       {0x01, 0xFF, 0xBE, 0x42, 0xEF}};
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    frames.clear();
    Feed(Concat({prefixes[i], body}));
    Feed(Frame({Record("b", "2")}));
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"a", "b"})) << "prefix " << i;
  }
}

TEST_F(PeerFrameParserTest, BoundsTheNameAndDataLengths) {
  struct Case {
    const char* what;
    OutgoingRecord record;
    bool accepted;
    std::size_t length_end = 0;  // where the refused length field ends
  };
  const std::vector<Case> cases = {
      {"name of 10000", {.name = std::string(10000, 'n'), .data = ToBytes("d")}, true},
      {"name length 10001", {.name = std::string(10001, 'n'), .data = ToBytes("d")}, false, 7},
      {"name length 0", {.name = "", .data = ToBytes("d")}, false, 7},
      {"name length -1", {.name = "n", .data = ToBytes("d"), .name_length = -1}, false, 7},
      {"data of 1 MiB", {.name = "n", .data = Bytes(1048576, 'd')}, true},
      {"data length 1048577", {.name = "n", .data = Bytes(1048577, 'd')}, false, 12},
      {"data length 0", {.name = "n", .data = {}}, false, 12},
      {"data length negative", {.name = "n", .data = ToBytes("d"), .data_length = -5}, false, 12},
  };
  for (const auto& c : cases) {
    frames.clear();
    const Bytes frame = Frame({c.record});
    if (c.accepted) {
      Feed(frame);
      EXPECT_EQ(frames.size(), 1u) << c.what;
    } else {
      // Refused as soon as the length field is complete; the rest is searched for a new start.
      parser.Feed(frame, c.length_end);
      EXPECT_EQ(parser.State(), ParserState::WaitStart) << c.what;
    }
    Feed(Frame({Record("next", c.what)}));
    EXPECT_EQ(frames.size(), c.accepted ? 2u : 1u) << c.what;
    EXPECT_EQ(frames.back()->front().Name, "next") << c.what;
  }
}

TEST_F(PeerFrameParserTest, DropsTheWholeFrameWhenAChecksumFails) {
  OutgoingRecord bad = Record("second", "two");
  bad.checksum = static_cast<std::uint16_t>(PeerFrameParser::Fletcher16(bad.data) + 1);
  Feed(Frame({Record("first", "one"), bad}));
  EXPECT_TRUE(frames.empty());
  Feed(Frame({Record("next", "x")}));
  EXPECT_EQ(Delivered(), std::vector<std::string>{"next"});
}

TEST_F(PeerFrameParserTest, ReadsTheChecksumFirstSumFirst) {
  const auto swapped = [](const Bytes& data) {
    const std::uint16_t sum = PeerFrameParser::Fletcher16(data);
    return static_cast<std::uint16_t>((sum << 8) | (sum >> 8));
  };
  OutgoingRecord differing = Record("differing", "abcde");  // sums 0xF0 and 0xC8
  differing.checksum = swapped(differing.data);
  OutgoingRecord equal = Record("equal", "\x01");  // both sums 1
  equal.checksum = swapped(equal.data);
  Feed(Concat({Frame({differing}), Frame({equal})}));
  EXPECT_EQ(Delivered(), std::vector<std::string>{"equal"});
}

TEST_F(PeerFrameParserTest, ReadsACountOfZeroAsOneRecord) {
  Feed(EncodeFrame({.records = {Record("plain", "1")}, .count = 0}));
  Feed(EncodeFrame({.records = {Record("with extra", "2", "Extra")}, .count = 0}));
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"plain", "with extra"}));
  EXPECT_EQ(frames[1]->front().ExtraText, "Extra");
}

TEST_F(PeerFrameParserTest, SkipsAFrameThatRepeatsTheLastOne) {
  const Bytes a = Frame({Record("a", "1")});
  const Bytes b = Frame({Record("b", "1")});
  Feed(Concat({a, a, b, a}));
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"a", "b", "a"}));

  // Only the last record counts: different earlier records still make a repeat.
  frames.clear();
  Feed(Frame({Record("x", "1"), Record("last", "same")}));
  Feed(Frame({Record("y", "2"), Record("last", "same")}));
  EXPECT_EQ(Delivered(), std::vector<std::string>{"x,last"});
}

TEST_F(PeerFrameParserTest, DropsAFrameWithAWrongEndByte) {
  const Bytes next = Frame({Record("next", "1")});
  // The 0xBE that closes the broken frame is consumed, so the 0xEF... after it starts nothing.
  Feed(Concat(
      {EncodeFrame({.records = {Record("broken", "1")}, .end = 0xBE}), Bytes(next.begin() + 1, next.end())}));
  EXPECT_TRUE(frames.empty());
  Feed(next);
  EXPECT_EQ(Delivered(), std::vector<std::string>{"next"});
}

TEST_F(PeerFrameParserTest, DropsAHalfFrameAfterAPauseOfMoreThanFiveSeconds) {
  const Bytes frame = Frame({Record("paused", "data")});
  const Bytes head(frame.begin(), frame.begin() + 9);
  const Bytes tail(frame.begin() + 9, frame.end());

  Feed(head);
  now += 5000ms;
  Feed(tail);
  EXPECT_EQ(Delivered(), std::vector<std::string>{"paused"});

  frames.clear();
  Feed(head);
  now += 5000ms + 1ns;
  Feed(tail);
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(parser.State(), ParserState::WaitStart);
  Feed(Frame({Record("after", "data")}));
  EXPECT_EQ(Delivered(), std::vector<std::string>{"after"});
}

TEST_F(PeerFrameParserTest, ConsumesFramesWithoutSubscribersAndForgetsNothing) {
  const Bytes a = Frame({Record("a", "1")});
  const Bytes b = Frame({Record("b", "2")});
  Feed(a);
  ASSERT_TRUE(parser.Received.Unsubscribe(token));
  EXPECT_FALSE(parser.Received.Unsubscribe(token));
  Feed(b);  // consumed unseen; the repeat memory still holds "a"
  EXPECT_EQ(parser.State(), ParserState::WaitStart);
  parser.Received.Subscribe(
      [this](PeerFrameParser&, PeerFrameEventArgs& args) { frames.push_back(args.Records); });
  Feed(a);  // a repeat of the last frame seen by a subscriber
  Feed(b);
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PeerFrameParserTest, PassesASubscribersExceptionOnAndStaysReady) {
  parser.Received.Subscribe([](PeerFrameParser&, PeerFrameEventArgs& args) {
    if (args.Records->front().Name == "fails") {
      throw std::runtime_error("subscriber failed");
    }
  });
  EXPECT_THROW(Feed(Frame({Record("fails", "1")})), std::runtime_error);
  EXPECT_EQ(parser.State(), ParserState::WaitStart);
  Feed(Frame({Record("next", "1")}));
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"fails", "next"}));
}

TEST_F(PeerFrameParserTest, ReadsOnlyTheCountedBytes) {
  Bytes bytes = Frame({Record("a", "1")});
  const std::size_t frame_size = bytes.size();
  bytes.resize(frame_size + 20, 0xBE);
  parser.Feed(bytes, frame_size);
  EXPECT_EQ(parser.State(), ParserState::WaitStart);

  const Bytes b = Frame({Record("b", "1")});
  EXPECT_THROW(parser.Feed(b, b.size() + 1), std::out_of_range);
  EXPECT_EQ(Delivered(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PeerFrameParserTest, DecodesNamesAndExtraTextsAsUtf8) {
  Feed(
      Frame({Record("Gr\xC3\xBC\xC3\x9F"
                    "e\xFF",
                    "1", "\xE2\x82\xAC\xC0\xAF")}));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0]->front().Name,
            "Gr\xC3\xBC\xC3\x9F"
            "e\xEF\xBF\xBD");
  EXPECT_EQ(frames[0]->front().ExtraText, "\xE2\x82\xAC\xEF\xBF\xBD\xEF\xBF\xBD");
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
            parser.Received.Subscribe([&calls](PeerFrameParser&, PeerFrameEventArgs&) { ++calls; }));
      }
      for (std::size_t i = 0; i < tokens.size(); i += 2) {
        EXPECT_TRUE(parser.Received.Unsubscribe(tokens[i]));
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  const Bytes frame = Frame({Record("a", "1")});
  parser.Feed(frame, frame.size());
  EXPECT_EQ(calls, kThreads * kPerThread / 2);
  EXPECT_THROW(parser.Received.Subscribe(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace varrowick::livelink
