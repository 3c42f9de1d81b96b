// The frame parser's throughput over the same bytes as two baselines, in one run: a stream of frames with
// one 1 MiB record each, and a stream of frames of eight 64-byte records. The parser reads every byte,
// copies each field out once and checks every record's Fletcher-16 sum, so each baseline is one part of
// its work done alone at full speed over the whole stream:
// - the parser's own Fletcher-16 (PeerFrameParser::Fletcher16, vectorised), in one call;
// - memcpy of the stream into a buffer allocated and touched beforehand.
// Prints the parser's throughput as a share of each baseline's at the end. No goal: the link carries
// markup files of a few KB, where the per-record work that dominates small records does not show.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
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

void own_fletcher16(benchmark::State& state, const FrameBytes& stream) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(PeerFrameParser::Fletcher16(stream));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<benchmark::IterationCount>(stream.size()));
}

void copy_stream(benchmark::State& state, const FrameBytes& stream) {
  FrameBytes copy(stream.size(), 1);
  for (auto _ : state) {
    std::memcpy(copy.data(), stream.data(), stream.size());
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(copy.data());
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

void bm_own_fletcher16_large_records(benchmark::State& state) {
  own_fletcher16(state, large_records());
}
void bm_memcpy_large_records(benchmark::State& state) {
  copy_stream(state, large_records());
}
void bm_parser_feed_large_records(benchmark::State& state) {
  parser_feed(state, large_records());
}
void bm_own_fletcher16_small_records(benchmark::State& state) {
  own_fletcher16(state, small_records());
}
void bm_memcpy_small_records(benchmark::State& state) {
  copy_stream(state, small_records());
}
void bm_parser_feed_small_records(benchmark::State& state) {
  parser_feed(state, small_records());
}

BENCHMARK(bm_own_fletcher16_large_records)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_memcpy_large_records)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_parser_feed_large_records)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_own_fletcher16_small_records)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_memcpy_small_records)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_parser_feed_small_records)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  using varrowick::bench::TimeKind;
  varrowick::bench::initialize_interleaved(argc, argv, 5);
  varrowick::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* records : {"large_records", "small_records"}) {
    const double parser = reporter.median(std::string("bm_parser_feed_") + records, TimeKind::Cpu);
    const double checksum = reporter.median(std::string("bm_own_fletcher16_") + records, TimeKind::Cpu);
    const double copy = reporter.median(std::string("bm_memcpy_") + records, TimeKind::Cpu);
    if (parser > 0 && checksum > 0 && copy > 0) {
      std::printf(
          "%s (median CPU time): parser %.3f ms, its own Fletcher-16 %.3f ms, memcpy %.3f ms: parser at "
          "%.3fx "
          "the checksum's throughput and %.3fx memcpy's\n",
          records, parser, checksum, copy, checksum / parser, copy / parser);
    }
  }
  benchmark::Shutdown();
  return 0;
}
