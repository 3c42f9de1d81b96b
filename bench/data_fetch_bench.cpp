// The item-list fetch through RemoteDataService (HTTP client and JSON reading on workers, resumed on the
// main loop) against its baseline, the bare road: one curl handle downloading the same answer and the same
// streaming reader filling the same records, both from one loopback server in the same run. Both run as
// the program runs, with one malloc arena (ios/main.cpp sets M_ARENA_MAX to 1). With glibc's default
// arenas the service's lists, read on workers and let go on another thread, spread over the workers'
// arenas: its 100 000-record fetch took 2.3 times the bare road's time, against 0.8 with one arena, on the
// same busy machine. Also measures, for a fetch of 100 000 items, the longest gap of a 1 ms ticker on the
// main loop during the fetch alone (a reload as the item list runs it, letting the old list go, is timed by
// items_reload_stall_bench), and the peak memory of each road, each in a fresh process of its own with one
// arena, after one fetch and after several in a row; the service's run of several fetches also with the
// default arenas, the figure that made the program set one.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/fresh_process.h"
#include "bench/support/median_reporter.h"
#include "bench/support/stock_list_server.h"
#include "core/data/record_json.h"
#include "core/data/remote_data_service.h"
#include "core/data/server_protocol.h"
#include "platform/tasks/delay.h"
#include "platform/tasks/main_loop.h"

namespace {

namespace protocol = varrowick::server_protocol;
using Clock = std::chrono::steady_clock;
using platform::tasks::Task;

constexpr int kLargeList = 100'000;

// One loopback server for the whole run, with lists of 10 000 and of 100 000 records.
varrowick::bench::StockListServer& server() {
  static varrowick::bench::StockListServer server({10'000, kLargeList});
  return server;
}

size_t collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// The bare road: one curl download of the answer, read by the same streaming reader into the same
// records. Gives the number of records read, or -1 when the download failed.
long bare_fetch(const std::string& root) {
  const std::string url = root + protocol::kItemBaseSuffix + protocol::kFetchPath;
  const std::string request = R"({"RequestValue":""})";
  CURL* handle = curl_easy_init();
  std::string body;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json; charset=utf-8");
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.c_str());
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
  const bool downloaded = curl_easy_perform(handle) == CURLE_OK;
  curl_slist_free_all(headers);
  curl_easy_cleanup(handle);
  if (!downloaded) {
    return -1;
  }
  auto answer = varrowick::from_json_text<varrowick::SmallRecord1>(body);
  return answer && answer->Items ? static_cast<long>(answer->Items->size()) : 0;
}

void bm_bare_curl_and_read(benchmark::State& state) {
  const std::string root = server().root(state.range(0));
  for (auto _ : state) {
    if (bare_fetch(root) != state.range(0)) {
      state.SkipWithError("wrong record count");
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(bm_bare_curl_and_read)->Arg(10'000)->Arg(kLargeList)->Unit(benchmark::kMillisecond)->UseRealTime();

void bm_remote_data_service_fetch(benchmark::State& state) {
  ::setenv(protocol::kServerUrlVariable, server().root(state.range(0)).c_str(), 1);
  platform::tasks::MainLoop loop;
  varrowick::RemoteDataService service;
  for (auto _ : state) {
    auto records = loop.run_until_complete(service.FetchItemsAsync());
    if (records->size() != static_cast<size_t>(state.range(0))) {
      state.SkipWithError("wrong record count");
    }
    benchmark::DoNotOptimize(records->data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(bm_remote_data_service_fetch)
    ->Arg(10'000)
    ->Arg(kLargeList)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Ticks every millisecond on the main loop until `stop`, noting the longest time between two ticks.
Task<void> ticker(const bool& stop, Clock::duration& longest) {
  auto last = Clock::now();
  while (!stop) {
    co_await platform::tasks::delay(std::chrono::milliseconds(1));
    const auto now = Clock::now();
    longest = std::max(longest, now - last);
    last = now;
  }
}

// The longest gap of the ticker over every iteration, each of which runs `work` on the main loop. `work`
// gives what the caller holds until the ticker has stopped (letting go of a fetched list is the caller's
// work, not the fetch's).
template <class Work>
void longest_gap_while(benchmark::State& state, platform::tasks::MainLoop& loop, Work work) {
  Clock::duration longest{};
  for (auto _ : state) {
    bool stop = false;
    Clock::duration gap{};
    auto ticking = ticker(stop, gap);
    [[maybe_unused]] auto held = loop.run_until_complete(work());
    stop = true;
    loop.run_until_complete(ticking);
    longest = std::max(longest, gap);
  }
  state.counters["longest_gap_ms"] = std::chrono::duration<double, std::milli>(longest).count();
}

void bm_main_thread_longest_gap_during_fetch(benchmark::State& state) {
  ::setenv(protocol::kServerUrlVariable, server().root(kLargeList).c_str(), 1);
  platform::tasks::MainLoop loop;
  varrowick::RemoteDataService service;
  longest_gap_while(state, loop, [&service] { return service.FetchItemsAsync(); });
}
BENCHMARK(bm_main_thread_longest_gap_during_fetch)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The control: the same ticker with nothing else on the main loop for about as long as a fetch, so the
// gaps the machine's own load makes are known.
Task<int> idle(std::chrono::milliseconds wait) {
  co_await platform::tasks::delay(wait);
  co_return 0;
}

void bm_main_thread_longest_gap_idle(benchmark::State& state) {
  platform::tasks::MainLoop loop;
  longest_gap_while(state, loop, [] { return idle(std::chrono::milliseconds(500)); });
}
BENCHMARK(bm_main_thread_longest_gap_idle)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// This process's peak resident memory in KiB. Not getrusage: a spawned child's ru_maxrss starts from the
// peak of the process that spawned it, which shares its memory until the child's program starts.
long peak_resident_kib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) {
      return std::stol(line.substr(6));
    }
  }
  return -1;
}

// `fetches` fetches of `road` ("service" or "bare") from the server root, one after another in this
// process, each list let go before the next; prints the last record count and this process's peak
// resident memory in KiB. `one_arena` sets malloc to one arena first, as the program's main does.
int fetch_in_this_process(const std::string& road, const std::string& root, int fetches, bool one_arena) {
  if (one_arena) {
    ::mallopt(M_ARENA_MAX, 1);
  }
  long count = -1;
  if (road == "service") {
    ::setenv(protocol::kServerUrlVariable, root.c_str(), 1);
    platform::tasks::MainLoop loop;
    varrowick::RemoteDataService service;
    for (int fetch = 0; fetch < fetches; ++fetch) {
      count = static_cast<long>(loop.run_until_complete(service.FetchItemsAsync())->size());
    }
  } else {
    for (int fetch = 0; fetch < fetches; ++fetch) {
      count = bare_fetch(root);
    }
  }
  std::printf("%ld %ld\n", count, peak_resident_kib());
  return count == kLargeList ? 0 : 1;
}

// The peak memory (MiB) of a fresh process of this program that makes `fetches` 100 000-item fetches by
// `road`, with one malloc arena (as the program runs) or with the default arenas.
double peak_memory_of(const char* road, int fetches = 1, bool one_arena = true) {
  const auto printed =
      varrowick::bench::run_fresh_process({"--fetch_in_process", road, server().root(kLargeList),
                                           std::to_string(fetches), one_arena ? "1" : "0"});
  long count = 0;
  long peak_kib = 0;
  if (!printed || std::sscanf(printed->c_str(), "%ld %ld", &count, &peak_kib) != 2) {
    return -1;
  }
  return static_cast<double>(peak_kib) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("NO_PROXY", "127.0.0.1,localhost,::1", 1);
  auto config = std::filesystem::temp_directory_path() / ("varrowick-bench-" + std::to_string(::getpid()));
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  if (argc == 6 && std::string(argv[1]) == "--fetch_in_process") {
    return fetch_in_this_process(argv[2], argv[3], std::atoi(argv[4]), std::string(argv[5]) == "1");
  }
  // As the program's main sets it (a process started for the peak memory chooses for itself).
  ::mallopt(M_ARENA_MAX, 1);
  // Both roads share the machine with whatever else runs: interleave repetitions and compare medians.
  varrowick::bench::initialize_interleaved(argc, argv, 7);
  varrowick::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* count : {"10000", "100000"}) {
    reporter.print_time_ratio(std::string("fetch of ") + count + " records, ms",
                              std::string("bm_remote_data_service_fetch/") + count + "/real_time",
                              std::string("bm_bare_curl_and_read/") + count + "/real_time",
                              varrowick::bench::TimeKind::Real, "goal <= 1.5");
  }
  std::printf(
      "peak memory of one fetch of %d records in a fresh process with one arena: service %.1f MiB, "
      "bare %.1f MiB\n",
      kLargeList, peak_memory_of("service"), peak_memory_of("bare"));
  // The program's main sets malloc to one arena: lists read on workers and let go on the main thread
  // otherwise spread over the workers' arenas, fetch after fetch.
  constexpr int kFetchesInARow = 5;
  std::printf(
      "peak memory of %d fetches of %d records in a row: service %.1f MiB with one arena as the program "
      "sets, %.1f MiB with malloc's default arenas; bare %.1f MiB\n",
      kFetchesInARow, kLargeList, peak_memory_of("service", kFetchesInARow),
      peak_memory_of("service", kFetchesInARow, false), peak_memory_of("bare", kFetchesInARow));
  benchmark::Shutdown();
  std::filesystem::remove_all(config);
  return 0;
}
