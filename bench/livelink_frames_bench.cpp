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

using varrowick::livelink::encode_frame;
using varrowick::livelink::FrameBytes;
using varrowick::livelink::OutgoingFrame;
using varrowick::livelink::OutgoingRecord;
using varrowick::livelink::PeerFrameEventArgs;
using varrowick::livelink::PeerFrameParser;

// `frames` valid frames of `records` records with `size` data bytes each. Every frame's last record
// has its own name, so none repeats the one before it and every frame is delivered.
FrameBytes make_stream(int frames, int records, std::size_t size) {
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
    const FrameBytes bytes = encode_frame(frame);
    stream.insert(stream.end(), bytes.begin(), bytes.end());
  }
  return stream;
}

const FrameBytes& large_records() {
  static const FrameBytes kStream = make_stream(8, 1, 1048576);
  return kStream;
}

const FrameBytes& small_records() {
  static const FrameBytes kStream = make_stream(4096, 8, 64);
  return kStream;
}

// The baseline, written here on its own: the sums grow in 32 bits and are reduced only when another block
// of 5802 bytes could overflow them.
[[gnu::noinline]] std::uint16_t competent_fletcher16(const FrameBytes& bytes) {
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

void fletcher16_loop(benchmark::State& state, const FrameBytes& stream) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(competent_fletcher16(stream));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<benchmark::IterationCount>(stream.size()));
}

void parser_feed(benchmark::State& state, const FrameBytes& stream) {
  PeerFrameParser parser;
  std::size_t records = 0;
  parser.Received.subscribe(
      [&records](PeerFrameParser&, PeerFrameEventArgs& args) { records += args.Records->size(); });
  for (auto _ : state) {
    parser.Feed(stream, stream.size());
  }
  benchmark::DoNotOptimize(records);
  state.SetBytesProcessed(state.iterations() * static_cast<benchmark::IterationCount>(stream.size()));
  state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
}

void bm_fletcher16_loop_large_records(benchmark::State& state) {
  fletcher16_loop(state, large_records());
}
void bm_parser_feed_large_records(benchmark::State& state) {
  parser_feed(state, large_records());
}
void bm_fletcher16_loop_small_records(benchmark::State& state) {
  fletcher16_loop(state, small_records());
}
void bm_parser_feed_small_records(benchmark::State& state) {
  parser_feed(state, small_records());
}

BENCHMARK(bm_fletcher16_loop_large_records)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_parser_feed_large_records)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_fletcher16_loop_small_records)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_parser_feed_small_records)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  using varrowick::bench::TimeKind;
  varrowick::bench::initialize_interleaved(argc, argv, 5);
  varrowick::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* records : {"large_records", "small_records"}) {
    const double loop = reporter.median(std::string("bm_fletcher16_loop_") + records, TimeKind::Cpu);
    const double parser = reporter.median(std::string("bm_parser_feed_") + records, TimeKind::Cpu);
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
