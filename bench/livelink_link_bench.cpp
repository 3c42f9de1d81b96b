// The live link end to end over loopback TCP, against a stand-in host on a free port.
//
// Latency: from the host's send of a frame with 64 KiB of data to the frame's application on the main
// thread; every iteration is one frame, timed by hand; main prints the median and 99th percentile over
// every frame of every repetition (goal: median under 1 ms).
//
// Throughput: frames of 1 MiB of data, from the host's first send to the last frame's application on
// the main thread, against two baselines: the frame parser alone fed the same bytes from memory, and the
// bare road, one thread that reads the same bytes from a plain loopback socket into a buffer of the
// link's size and feeds them to the parser (what the link does, without its threads and main loop). The
// repetitions of all three are interleaved at random in one run, and main prints the ratios of their
// median rates (goal against the parser alone: at least 0.8).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/median_reporter.h"
#include "livelink/frame_writer/frame_writer.h"
#include "livelink/frames/peer_frame_parser.h"
#include "livelink/service/peer_link_service.h"
#include "platform/tasks/main_loop.h"
#include "tests/livelink/support/loopback_host.h"

namespace {

using namespace std::chrono_literals;
using varrowick::livelink::encode_frame;
using varrowick::livelink::FrameBytes;
using varrowick::livelink::PeerFrameEventArgs;
using varrowick::livelink::PeerFrameParser;
using varrowick::livelink::PeerFrameRecords;
using varrowick::livelink::PeerLinkService;
using varrowick::livelink::testing::ProbeAnswer;
using varrowick::livelink::testing::ProbeListener;
using varrowick::livelink::testing::StreamListener;
using Clock = std::chrono::steady_clock;

FrameBytes make_frame(const std::string& name, std::size_t size, std::size_t seed) {
  FrameBytes data(size);
  for (std::size_t i = 0; i < size; ++i) {
    data[i] = static_cast<std::uint8_t>((i * 131 + seed) & 0xFF);
  }
  return encode_frame({.records = {{.name = name, .data = std::move(data)}}});
}

// A link service connected to a stand-in host; counts the frames applied on the main thread and keeps
// the time of the last.
struct ConnectedLink {
  ConnectedLink() {
    service = PeerLinkService::create("127.0.0.1", {.probe = {.port = probe.port()},
                                                    .link_port = stream.port(),
                                                    .datagram_port = 0,
                                                    .apply_frame = [this](PeerFrameRecords&) {
                                                      ++applied;
                                                      last_applied = Clock::now();
                                                    }});
    if (!loop.run_until([this] { return stream.wait_for_connections(0, 0ms); }, 10s)) {
      throw std::runtime_error("the link did not connect");
    }
  }
  void wait_for_applied(std::size_t count) {
    if (!loop.run_until([&] { return applied >= count; }, 30s)) {
      throw std::runtime_error("frames were lost");
    }
  }

  platform::tasks::MainLoop loop;
  ProbeListener probe{ProbeAnswer::Identity};
  StreamListener stream;
  std::shared_ptr<PeerLinkService> service;
  std::size_t applied = 0;
  Clock::time_point last_applied;
};

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[index];
}

// Every frame's latency in microseconds, over all repetitions.
std::vector<double> latencies;

void bm_link_latency_64kib_frame(benchmark::State& state) {
  ConnectedLink link;
  // Alternate two names, so no frame repeats the one before it.
  const FrameBytes frames[] = {make_frame("Varrowick.Even", 65536, 1), make_frame("Varrowick.Odd", 65536, 2)};
  for (auto _ : state) {
    const auto& frame = frames[link.applied % 2];
    const auto sent = Clock::now();
    link.stream.send(frame);
    link.wait_for_applied(link.applied + 1);
    const std::chrono::duration<double> latency = link.last_applied - sent;
    state.SetIterationTime(latency.count());
    latencies.push_back(latency.count() * 1e6);
  }
}

constexpr int kMiBFrames = 16;

const FrameBytes& mi_b_frames() {
  static const FrameBytes kStream = [] {
    FrameBytes bytes;
    for (int f = 0; f < kMiBFrames; ++f) {
      const auto frame =
          make_frame("Varrowick.Page" + std::to_string(f), 1048576, static_cast<std::size_t>(f));
      bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    return bytes;
  }();
  return kStream;
}

// Both throughputs count frames (items) by the wall clock, which is all the end-to-end figure can be
// measured by.
void count_mi_b_frames(benchmark::State& state) {
  const auto& bytes = mi_b_frames();
  state.SetItemsProcessed(state.iterations() * kMiBFrames);
  state.SetBytesProcessed(state.iterations() * static_cast<benchmark::IterationCount>(bytes.size()));
}

void bm_parser_feed_mib_frames(benchmark::State& state) {
  const auto& bytes = mi_b_frames();
  PeerFrameParser parser;
  std::size_t frames = 0;
  parser.Received.subscribe([&frames](PeerFrameParser&, PeerFrameEventArgs&) { ++frames; });
  for (auto _ : state) {
    parser.Feed(bytes, bytes.size());
  }
  benchmark::DoNotOptimize(frames);
  count_mi_b_frames(state);
}

// A connected pair of plain loopback TCP sockets.
class SocketPair {
 public:
  SocketPair() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (listener < 0 || bind(listener, generic, length) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, generic, &length) != 0) {
      throw std::runtime_error("no loopback listener");
    }
    sender_ = socket(AF_INET, SOCK_STREAM, 0);
    if (sender_ < 0 || connect(sender_, generic, length) != 0) {
      throw std::runtime_error("no loopback connection");
    }
    receiver_ = accept(listener, nullptr, nullptr);
    close(listener);
    if (receiver_ < 0) {
      throw std::runtime_error("no accepted connection");
    }
  }
  SocketPair(const SocketPair&) = delete;
  SocketPair& operator=(const SocketPair&) = delete;
  ~SocketPair() {
    close(sender_);
    close(receiver_);
  }
  void send(const FrameBytes& bytes) const {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const auto count = ::send(sender_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (count <= 0) {
        throw std::runtime_error("send failed");
      }
      sent += static_cast<std::size_t>(count);
    }
  }
  int receiver() const { return receiver_; }

 private:
  int sender_ = -1;
  int receiver_ = -1;
};

void bm_bare_socket_and_parser_mib_frames(benchmark::State& state) {
  const auto& bytes = mi_b_frames();
  SocketPair sockets;
  PeerFrameParser parser;
  std::size_t frames = 0;
  parser.Received.subscribe([&frames](PeerFrameParser&, PeerFrameEventArgs&) { ++frames; });
  FrameBytes buffer(102400);
  for (auto _ : state) {
    const auto expected = frames + kMiBFrames;
    const auto started = Clock::now();
    std::thread host([&] { sockets.send(bytes); });
    while (frames < expected) {
      const auto count = recv(sockets.receiver(), buffer.data(), buffer.size(), 0);
      if (count <= 0) {
        throw std::runtime_error("receive failed");
      }
      parser.Feed(buffer, static_cast<std::size_t>(count));
    }
    const std::chrono::duration<double> elapsed = Clock::now() - started;
    host.join();
    state.SetIterationTime(elapsed.count());
  }
  count_mi_b_frames(state);
}

void bm_link_delivery_mib_frames(benchmark::State& state) {
  const auto& bytes = mi_b_frames();
  ConnectedLink link;
  for (auto _ : state) {
    const auto expected = link.applied + kMiBFrames;
    const auto started = Clock::now();
    std::thread host([&] { link.stream.send(bytes); });
    link.wait_for_applied(expected);
    host.join();
    const std::chrono::duration<double> elapsed = link.last_applied - started;
    state.SetIterationTime(elapsed.count());
  }
  count_mi_b_frames(state);
}

BENCHMARK(bm_link_latency_64kib_frame)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_parser_feed_mib_frames)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_bare_socket_and_parser_mib_frames)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_link_delivery_mib_frames)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  varrowick::bench::initialize_interleaved(argc, argv, 7);
  varrowick::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (!latencies.empty()) {
    std::printf(
        "64 KiB frame, host's send to the main thread, %zu frames: median %.0f us, p99 %.0f us (goal: "
        "median < 1000 us)\n",
        latencies.size(), percentile(latencies, 0.5), percentile(latencies, 0.99));
  }
  // The run names carry the options (min_time, real or manual time) after the benchmark's name.
  auto median_rate = [&reporter](const std::string& name) {
    auto found = reporter.throughputs.lower_bound(name);
    return found != reporter.throughputs.end() && found->first.starts_with(name) ? found
                                                                                 : reporter.throughputs.end();
  };
  auto parser = median_rate("bm_parser_feed_mib_frames/");
  auto bare = median_rate("bm_bare_socket_and_parser_mib_frames/");
  auto link = median_rate("bm_link_delivery_mib_frames/");
  const auto none = reporter.throughputs.end();
  if (parser != none && bare != none && link != none) {
    const double frame_mb = static_cast<double>(mi_b_frames().size()) / kMiBFrames / 1e6;
    std::printf(
        "1 MiB frames (medians): link end to end %.0f MB/s, parser alone %.0f MB/s, ratio %.2f (goal >= "
        "0.8); bare socket and parser %.0f MB/s, ratio %.2f\n",
        link->second * frame_mb, parser->second * frame_mb, link->second / parser->second,
        bare->second * frame_mb, link->second / bare->second);
  }
  benchmark::Shutdown();
  return 0;
}
