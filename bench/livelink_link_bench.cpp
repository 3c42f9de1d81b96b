// The live link end to end over loopback TCP, on free ports.
//
// Latency: a frame with 64 KiB of data, from the host's send to the frame's application on the main
// thread; every iteration is one frame, timed by hand; main prints the median and 99th percentile over
// every frame of every repetition, side by side for three hosts (goal: median under 1 ms for each):
// - the baseline, the link tests' stand-in host: one blocking write of the prebuilt frame from the
//   benchmark's own thread, the least any host can do;
// - the real devhost program, run as a child and told to send by a line on its standard input, so the
//   figure holds its reading of the command and of the file, building the frame and writing it;
// - the same host (DevHost) in this process, timed from the call of DevHost::send, with the time spent
//   inside DevHost::send on its own, to show what the host's send costs of the whole.
// The page file alternates between two versions of one size and time stamp, so no frame repeats the one
// before it and the host's watcher sends nothing of its own.
//
// Throughput: frames of 1 MiB of data, from the stand-in host's first send to the last frame's
// application on the main thread, against two baselines: the frame parser alone fed the same bytes from
// memory, and the bare road, one thread that reads the same bytes from a plain loopback socket into a
// buffer of the link's size and feeds them to the parser (what the link does, without its threads and
// main loop). The repetitions of all three are interleaved at random in one run, and main prints the
// ratios of their median rates (no goal: a bare loopback socket alone carries only about a third of what
// the parser consumes, and the link carries page markup of a few KB).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/support/median_reporter.h"
#include "livelink/frame_writer/frame_writer.h"
#include "livelink/frames/peer_frame_parser.h"
#include "livelink/service/peer_link_service.h"
#include "platform/tasks/main_loop.h"
#include "tests/livelink/support/loopback_host.h"
#include "tools/devhost/dev_host.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using varrowick::devhost::DevHost;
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

// A link service that probes `probe_port` and reads `stream_port` on 127.0.0.1; counts the frames
// applied on the main thread and keeps the time of the last.
struct LinkEnd {
  LinkEnd(std::uint16_t probe_port, std::uint16_t stream_port, const std::function<bool()>& connected) {
    service = PeerLinkService::create("127.0.0.1", {.probe = {.port = probe_port},
                                                    .link_port = stream_port,
                                                    .datagram_port = 0,
                                                    .apply_frame = [this](PeerFrameRecords&) {
                                                      ++applied;
                                                      last_applied = Clock::now();
                                                    }});
    if (!loop.run_until(connected, 10s)) {
      throw std::runtime_error("the link did not connect");
    }
  }
  void wait_for_applied(std::size_t count) {
    if (!loop.run_until([&] { return applied >= count; }, 30s)) {
      throw std::runtime_error("frames were lost");
    }
  }

  platform::tasks::MainLoop loop;
  std::shared_ptr<PeerLinkService> service;
  std::size_t applied = 0;
  Clock::time_point last_applied;
};

// The link tests' stand-in host and a link connected to it.
struct StandInLink {
  ProbeListener probe{ProbeAnswer::Identity};
  StreamListener stream;
  LinkEnd link{probe.port(), stream.port(), [this] { return stream.wait_for_connections(0, 0ms); }};
};

// A page markup file of 64 KiB whose content alternates between two versions that differ in one byte, so
// no frame repeats the one before it. The byte is written in place and the file's time stamp put back at
// once: size and time stay the same, so the host's watcher sees no change (it looks four times a second)
// and only the sends the benchmark asks for go out.
class AlternatingPage {
 public:
  AlternatingPage()
      : folder_(std::filesystem::temp_directory_path() / ("livelink-bench-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    std::string text =
        R"(<ContentPage xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup" x:Class="Varrowick.Bench.Page">)"
        "<!-- ";
    marker_at_ = static_cast<off_t>(text.size());
    const std::string end = " -->\n</ContentPage>\n";
    text.resize(65536 - end.size(), '.');
    text += end;
    {
      std::ofstream out(file(), std::ios::binary | std::ios::trunc);
      out << text;
    }
    descriptor_ = open(file().c_str(), O_WRONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor_ < 0 || fstat(descriptor_, &status) != 0) {
      throw std::runtime_error("cannot open " + file().string());
    }
    stamp_ = {status.st_atim, status.st_mtim};
  }
  AlternatingPage(const AlternatingPage&) = delete;
  AlternatingPage& operator=(const AlternatingPage&) = delete;
  ~AlternatingPage() {
    close(descriptor_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path file() const { return folder_ / "page.xml"; }
  // Puts the other version in place.
  void flip() {
    odd_ = !odd_;
    const char marker = odd_ ? 'B' : '.';
    if (pwrite(descriptor_, &marker, 1, marker_at_) != 1 || futimens(descriptor_, stamp_.data()) != 0) {
      throw std::runtime_error("cannot change " + file().string());
    }
  }

 private:
  std::filesystem::path folder_;
  int descriptor_ = -1;
  off_t marker_at_ = 0;
  std::array<timespec, 2> stamp_{};
  bool odd_ = false;
};

// The development host program as a child process on free loopback ports, told to send through its
// standard input. What it prints is read on a thread of its own, so it never waits on a full pipe.
class DevHostProgram {
 public:
  explicit DevHostProgram(const std::filesystem::path& file) {
    int input[2];
    int output[2];
    if (pipe2(input, O_CLOEXEC) != 0) {
      throw std::runtime_error("cannot make a pipe");
    }
    if (pipe2(output, O_CLOEXEC) != 0) {
      close(input[0]);
      close(input[1]);
      throw std::runtime_error("cannot make a pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    std::vector<std::string> arguments{
        VARROWICK_DEVHOST_PROGRAM, "--probe-port", "0", "--stream-port", "0", file.string()};
    std::vector<char*> argv;
    for (auto& argument : arguments) {
      argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int failure = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    output_ = output[0];
    if (failure != 0) {
      pid_ = -1;
      close(input_);
      close(output_);
      throw std::runtime_error("cannot start " + arguments[0]);
    }
    try {
      read_ports();
    } catch (...) {
      stop();
      throw;
    }
    reader_ = std::thread([this] { drain(); });
  }
  DevHostProgram(const DevHostProgram&) = delete;
  DevHostProgram& operator=(const DevHostProgram&) = delete;
  ~DevHostProgram() { stop(); }

  std::uint16_t probe_port() const { return probe_port_; }
  std::uint16_t stream_port() const { return stream_port_; }
  bool connected() const { return connected_.load(); }
  // Tells the host to read its file and send it.
  void send() { command("\n"); }

 private:
  // Asks the program to end and waits for it, killing it after five seconds.
  void stop() {
    constexpr std::string_view kQuit = "quit\n";
    if (write(input_, kQuit.data(), kQuit.size()) < 0) {
      // It has ended already; waitpid below collects it.
    }
    close(input_);
    int status = 0;
    const auto deadline = Clock::now() + 5s;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(1ms);
    }
    if (reader_.joinable()) {
      reader_.join();
    }
    close(output_);
  }

  void command(std::string_view text) const {
    if (write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("devhost does not take commands");
    }
  }

  // Reads until the line that names the ports: "... probe port N, stream port M".
  void read_ports() {
    std::string printed;
    const auto deadline = Clock::now() + 10s;
    while (printed.find('\n', printed.find("stream port ")) == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left <= 0ms) {
        throw std::runtime_error("devhost did not say its ports: " + printed);
      }
      pollfd wait{output_, POLLIN, 0};
      if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
        continue;
      }
      char buffer[512];
      const auto count = read(output_, buffer, sizeof buffer);
      if (count <= 0) {
        throw std::runtime_error("devhost ended: " + printed);
      }
      printed.append(buffer, static_cast<std::size_t>(count));
    }
    probe_port_ = port_after(printed, "probe port ");
    stream_port_ = port_after(printed, "stream port ");
  }

  static std::uint16_t port_after(const std::string& text, std::string_view label) {
    const auto at = text.find(label) + label.size();
    std::uint16_t port = 0;
    std::from_chars(text.data() + at, text.data() + text.size(), port);
    return port;
  }

  void drain() {
    constexpr std::string_view kConnected = "the application connected";
    std::string tail;
    char buffer[4096];
    for (ssize_t count; (count = read(output_, buffer, sizeof buffer)) > 0;) {
      tail.append(buffer, static_cast<std::size_t>(count));
      if (tail.find(kConnected) != std::string::npos) {
        connected_ = true;
      }
      tail.erase(0, tail.size() > kConnected.size() ? tail.size() - kConnected.size() : 0);
    }
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::uint16_t probe_port_ = 0;
  std::uint16_t stream_port_ = 0;
  std::atomic<bool> connected_{false};
  std::thread reader_;
};

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  return values[index];
}

// Every frame's latency in microseconds over all repetitions, by the host that sent it; and the time
// spent inside DevHost::send.
std::map<std::string, std::vector<double>> latencies;
std::vector<double> send_times;

constexpr const char* kStandIn = "stand-in host (one write from the benchmark's thread)";
constexpr const char* kProgram = "devhost program (from its send command)";
constexpr const char* kInProcess = "DevHost in this process (from the call of send)";

void record(benchmark::State& state, const char* host, Clock::time_point sent, Clock::time_point applied) {
  const std::chrono::duration<double> latency = applied - sent;
  state.SetIterationTime(latency.count());
  latencies[host].push_back(latency.count() * 1e6);
}

void bm_link_latency_64kib_frame_stand_in_host(benchmark::State& state) {
  StandInLink host;
  auto& link = host.link;
  // Alternate two names, so no frame repeats the one before it.
  const FrameBytes frames[] = {make_frame("Varrowick.Even", 65536, 1), make_frame("Varrowick.Odd", 65536, 2)};
  for (auto _ : state) {
    const auto& frame = frames[link.applied % 2];
    const auto sent = Clock::now();
    host.stream.send(frame);
    link.wait_for_applied(link.applied + 1);
    record(state, kStandIn, sent, link.last_applied);
  }
}

void bm_link_latency_64kib_frame_devhost_program(benchmark::State& state) {
  AlternatingPage page;
  DevHostProgram host(page.file());
  LinkEnd link(host.probe_port(), host.stream_port(), [&host] { return host.connected(); });
  for (auto _ : state) {
    page.flip();
    const auto sent = Clock::now();
    host.send();
    link.wait_for_applied(link.applied + 1);
    record(state, kProgram, sent, link.last_applied);
  }
}

void bm_link_latency_64kib_frame_dev_host_in_process(benchmark::State& state) {
  AlternatingPage page;
  DevHost host({.file = page.file(), .probe_port = 0, .stream_port = 0, .watch_interval = 1h});
  LinkEnd link(host.ProbePort(), host.stream_port(), [&host] { return host.connection_count() == 1; });
  for (auto _ : state) {
    page.flip();
    const auto sent = Clock::now();
    host.send();
    const std::chrono::duration<double, std::micro> sending = Clock::now() - sent;
    link.wait_for_applied(link.applied + 1);
    record(state, kInProcess, sent, link.last_applied);
    send_times.push_back(sending.count());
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
  StandInLink host;
  auto& link = host.link;
  for (auto _ : state) {
    const auto expected = link.applied + kMiBFrames;
    const auto started = Clock::now();
    std::thread sender([&] { host.stream.send(bytes); });
    link.wait_for_applied(expected);
    sender.join();
    const std::chrono::duration<double> elapsed = link.last_applied - started;
    state.SetIterationTime(elapsed.count());
  }
  count_mi_b_frames(state);
}

BENCHMARK(bm_link_latency_64kib_frame_stand_in_host)
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_link_latency_64kib_frame_devhost_program)
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_link_latency_64kib_frame_dev_host_in_process)
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_parser_feed_mib_frames)->UseRealTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_bare_socket_and_parser_mib_frames)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_link_delivery_mib_frames)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // A devhost program that has ended makes its command fail instead of ending the benchmark.
  std::signal(SIGPIPE, SIG_IGN);
  varrowick::bench::initialize_interleaved(argc, argv, 7);
  varrowick::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* host : {kStandIn, kProgram, kInProcess}) {
    if (const auto& times = latencies[host]; !times.empty()) {
      std::printf("64 KiB frame to the main thread, %s, %zu frames: median %.0f us, p99 %.0f us\n", host,
                  times.size(), percentile(times, 0.5), percentile(times, 0.99));
    }
  }
  if (!send_times.empty()) {
    std::printf("  of which inside DevHost::send: median %.0f us, p99 %.0f us\n", percentile(send_times, 0.5),
                percentile(send_times, 0.99));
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
        "1 MiB frames (medians): link end to end %.0f MB/s, parser alone %.0f MB/s, ratio %.2f; bare "
        "socket and parser %.0f MB/s, ratio %.2f\n",
        link->second * frame_mb, parser->second * frame_mb, link->second / parser->second,
        bare->second * frame_mb, link->second / bare->second);
  }
  benchmark::Shutdown();
  return 0;
}
