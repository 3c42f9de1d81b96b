// The frame parser's throughput against a competent Fletcher-16 loop over the same bytes (both sums kept
// in 32 bits and reduced every 5802 bytes), in one run: a stream of frames with one 1 MiB record each, and
// a stream of frames of small records. The parser reads every byte, copies each field out once and checks
// every record, so the checksum loop is the floor of what it can cost. Prints the parser's throughput as a
// share of the loop's at the end (goals: at least 0.5 on 1 MiB records, 0.3 on small ones).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/median_reporter.h"
#include "livelink/frame_writer/frame_writer.h"
#include "livelink/frames/peer_frame_parser.h"

namespace {

using varrowick::livelink::EncodeFrame;
using varrowick::livelink::FrameBytes;
using varrowick::livelink::OutgoingFrame;
using varrowick::livelink::OutgoingRecord;
using varrowick::livelink::PeerFrameEventArgs;
using varrowick::livelink::PeerFrameParser;

// `frames` valid frames of `records` records with `size` data bytes each. Every frame's last record
// has its own name, so none repeats the one before it and every frame is delivered.
FrameBytes MakeStream(int frames, int records, std::size_t size) {
  FrameBytes stream;
  for (int f = 0; f < frames; ++f) {
    OutgoingFrame frame;
    for (int r = 0; r < records; ++r) {
      FrameBytes data(size);
      for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<std::uint8_t>((i * 131 + static_cast<std::size_t>(f * 7 + r)) & 0xFF);
      }
      frame.records.push_back({.name = "Varrowick.Page" + std::to_string(f) + "." + std::to_string(r),
                               .data = std::move(data),
                               .extra = r == records - 1 ? "Text,Color" : ""});
    }
    const FrameBytes bytes = EncodeFrame(frame);
    stream.insert(stream.end(), bytes.begin(), bytes.end());
  }
  return stream;
}

const FrameBytes& LargeRecords() {
  static const FrameBytes stream = MakeStream(8, 1, 1048576);
  return stream;
}

const FrameBytes& SmallRecords() {
  static const FrameBytes stream = MakeStream(4096, 8, 64);
  return stream;
}

// The baseline, written here on its own: the sums grow in 32 bits and are reduced only when another block
// of 5802 bytes could overflow them.
[[gnu::noinline]] std::uint16_t CompetentFletcher16(const FrameBytes& bytes) {
  std::uint32_t first = 0;
  std::uint32_t second = 0;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t end = std::min(bytes.size(), at + 5802);
    for (; at < end; ++at) {
      first += bytes[at];
      second += first;
    }
    first %= 255;
    second %= 255;
  }
  return static_cast<std::uint16_t>((second << 8) | first);
}

void Fletcher16Loop(benchmark::State& state, const FrameBytes& stream) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(CompetentFletcher16(stream));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<benchmark::IterationCount>(stream.size()));
}

void ParserFeed(benchmark::State& state, const FrameBytes& stream) {
  PeerFrameParser parser;
  std::size_t records = 0;
  parser.Received.Subscribe(
      [&records](PeerFrameParser&, PeerFrameEventArgs& args) { records += args.Records->size(); });
  for (auto _ : state) {
    parser.Feed(stream, stream.size());
  }
  benchmark::DoNotOptimize(records);
  state.SetBytesProcessed(state.iterations() * static_cast<benchmark::IterationCount>(stream.size()));
  state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

void BM_Fletcher16Loop_LargeRecords(benchmark::State& state) {
  Fletcher16Loop(state, LargeRecords());
}
void BM_ParserFeed_LargeRecords(benchmark::State& state) {
  ParserFeed(state, LargeRecords());
}
void BM_Fletcher16Loop_SmallRecords(benchmark::State& state) {
  Fletcher16Loop(state, SmallRecords());
}
void BM_ParserFeed_SmallRecords(benchmark::State& state) {
  ParserFeed(state, SmallRecords());
}

BENCHMARK(BM_Fletcher16Loop_LargeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParserFeed_LargeRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fletcher16Loop_SmallRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParserFeed_SmallRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  using varrowick::bench::TimeKind;
  varrowick::bench::initialize_interleaved(argc, argv, 5);
  varrowick::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* records : {"LargeRecords", "SmallRecords"}) {
    const double loop = reporter.median(std::string("BM_Fletcher16Loop_") + records, TimeKind::Cpu);
    const double parser = reporter.median(std::string("BM_ParserFeed_") + records, TimeKind::Cpu);
    if (loop > 0 && parser > 0) {
      std::printf(
          "%s (median CPU time): parser %.3f ms, Fletcher-16 loop %.3f ms: parser at %.2fx the loop's "
          "throughput\n",
          records, parser, loop, loop / parser);
    }
  }
  benchmark::Shutdown();
  return 0;
}
