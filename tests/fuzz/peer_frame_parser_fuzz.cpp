// Feeds arbitrary bytes to the frame parser in arbitrary chunks and pauses, with a subscriber that
// sometimes throws, and checks that every delivered frame stays within the format's bounds.

#include <fuzzer/FuzzedDataProvider.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "livelink/frames/peer_frame_parser.h"

namespace {

using varrowick::livelink::PeerFrameEventArgs;
using varrowick::livelink::PeerFrameParser;

struct SubscriberFailure {};

// UTF-8 decoding turns each bad byte into three bytes at most.
constexpr std::size_t kMaxNameBytes = 3 * PeerFrameParser::kMaxNameLength;
constexpr std::size_t kMaxExtraBytes = 3 * 65535;

void check_frame(PeerFrameEventArgs& args) {
  if (!args.Records || args.Records->empty() || args.Records->size() > 255) {
    std::abort();
  }
  for (const auto& record : *args.Records) {
    if (record.Name.empty() || record.Name.size() > kMaxNameBytes || record.Data.empty() ||
        record.Data.size() > static_cast<std::size_t>(PeerFrameParser::kMaxDataLength) ||
        (record.ExtraText && (record.ExtraText->empty() || record.ExtraText->size() > kMaxExtraBytes))) {
      std::abort();
    }
  }
  if (args.Records->back().Data.front() == '!') {
    throw SubscriberFailure{};
  }
}

}  // namespace

// The fuzzer calls its entry point by this exact name.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Chunk sizes and pauses come from the end of the input, the stream's bytes from its front.
  FuzzedDataProvider input(data, size);
  std::chrono::steady_clock::time_point now{};
  PeerFrameParser parser([&now] { return now; });
  parser.Received.subscribe([](PeerFrameParser&, PeerFrameEventArgs& args) { check_frame(args); });
  while (input.remaining_bytes() > 0) {
    const auto chunk = input.ConsumeIntegralInRange<std::size_t>(1, 512);
    now += std::chrono::milliseconds(input.ConsumeIntegralInRange<int>(0, 5001));
    const std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(chunk);
    try {
      parser.Feed(bytes, bytes.size());
    } catch (const SubscriberFailure&) {
    }
  }
  return 0;
}
