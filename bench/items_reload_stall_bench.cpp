// How long a reload of the item list holds the main thread, measured as the program does it: one malloc
// arena (as ios/main.cpp sets), the application with its resources, an item list page on the headless
// screen at the root of a navigation stack, a loopback stock server answering 100 000 records, and each
// reload started by a pull on the list, so the page's own view model clears the shown list, awaits the
// fetch (read on a worker), fills the list and replaces the shared list, whose old records are let go.
// A ticker on the main loop asks to run every millisecond and notes the longest gap between two of its
// runs, and the longest time the main thread spent running (its CPU time) between two of them, which the
// machine's other work does not stretch; a frame every 16 ms lays the screen out and reads what it shows,
// as a head draws. The control is the same ticker and frames with the page shown and nothing loading, for
// as long as a reload takes: its gaps are those the machine's own load makes. Goal: the longest gap of a
// reload at most 16 ms (one frame). The baseline is that control: a main loop doing nothing but the
// ticker and the frames.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/items_page_setup.h"
#include "bench/support/stock_list_server.h"
#include "core/data/server_protocol.h"
#include "items/pages/items_page.h"
#include "platform/headless/headless_screen.h"
#include "platform/tasks/delay.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/navigation_page.h"

namespace varrowick::bench {
namespace {

using Clock = std::chrono::steady_clock;
using platform::tasks::Task;

constexpr int kRecords = 100'000;
// A reload and its frames are done within this, or the benchmark reports an error.
constexpr std::chrono::seconds kReloadLimit{60};
constexpr auto kFrame = std::chrono::milliseconds(16);
constexpr double kGoalMs = 16.0;
constexpr int kReloads = 21;
// The control's length when the reloads did not run.
constexpr Clock::duration kIdleWithoutReloads = std::chrono::milliseconds(300);

double in_ms(Clock::duration duration) {
  return std::chrono::duration<double, std::milli>(duration).count();
}

// The CPU time of the calling thread.
Clock::duration thread_cpu_time() {
  timespec now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The longest time between two runs of the ticker, and the longest CPU time the main thread spent
// between two runs, in ms.
struct Gap {
  double wall = 0.0;
  double busy = 0.0;
};

// Asks to run every millisecond until `stop`, noting the longest gaps.
Task<void> ticker(const bool& stop, Gap& longest) {
  auto last = Clock::now();
  auto last_cpu = thread_cpu_time();
  while (!stop) {
    co_await platform::tasks::delay(std::chrono::milliseconds(1));
    const auto now = Clock::now();
    const auto now_cpu = thread_cpu_time();
    longest.wall = std::max(longest.wall, in_ms(now - last));
    longest.busy = std::max(longest.busy, in_ms(now_cpu - last_cpu));
    last = now;
    last_cpu = now_cpu;
  }
}

// What a head does each frame: the screen laid out and what it shows read.
Task<void> frames(const bool& stop, platform::ui::headless::HeadlessScreen& screen) {
  while (!stop) {
    co_await platform::tasks::delay(kFrame);
    benchmark::DoNotOptimize(screen.shown().size());
  }
}

// The median and the largest of the longest gaps of several runs, in ms; negative when none ran.
struct Gaps {
  Gap median{-1.0, -1.0};
  Gap max{-1.0, -1.0};
};

// The page on screen, the server and the main loop, made once for the process.
class ReloadBench {
 public:
  ReloadBench() : server_({kRecords}) {
    ::setenv(server_protocol::kServerUrlVariable, server_.root(kRecords).c_str(), 1);
    BenchApp::get();
    page_ = std::make_shared<ItemsPage>();
    screen_.show(std::make_shared<platform::ui::NavigationPage>(page_));
    // Showing the page starts its first load: let it end, so every measured reload lets a list go.
    wait_until_loaded();
  }

  // The longest gaps of the ticker while `run` runs and until `done` answers true. Negative when `done`
  // did not come in time.
  template <class Run, class Done>
  Gap longest_gap_while(Run run, Done done) {
    bool stop = false;
    Gap gap;
    auto ticking = ticker(stop, gap);
    auto drawing = frames(stop, screen_);
    run();
    const bool finished = loop_.run_until(done, kReloadLimit);
    stop = true;
    loop_.run_until_complete(ticking);
    loop_.run_until_complete(drawing);
    return finished ? gap : Gap{-1.0, -1.0};
  }

  // A pull on the list: the page's refresh runs the view model's load.
  Gap reload() {
    return longest_gap_while(
        [this] {
          if (!screen_.pull_to_refresh(*page_->ItemList)) {
            std::fprintf(stderr, "the list did not take the pull\n");
          }
        },
        [this] { return loaded(); });
  }

  // As long as `wait`, with nothing loading.
  Gap idle(Clock::duration wait) {
    const auto until = Clock::now() + wait;
    return longest_gap_while([] {}, [until] { return Clock::now() >= until; });
  }

  // What the benchmarks found, for the summary.
  Clock::duration reload_time{};
  Gaps reload_gaps;
  Gaps idle_gaps;

  bool loaded() const {
    return !page_->view_model()->IsWorking() && page_->view_model()->Items()->count() == kRecords;
  }

 private:
  void wait_until_loaded() {
    loop_.run_until([this] { return loaded(); }, kReloadLimit);
  }

  platform::tasks::MainLoop loop_;
  StockListServer server_;
  platform::ui::headless::HeadlessScreen screen_;
  std::shared_ptr<ItemsPage> page_;
};

ReloadBench& reload_bench() {
  static ReloadBench bench;
  return bench;
}

// The median and the largest of `values`.
std::pair<double, double> median_and_max(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.back()};
}

// Each iteration's longest gaps, their medians and the largest; also the benchmark's counters.
Gaps report_gaps(benchmark::State& state, const std::vector<Gap>& gaps) {
  std::vector<double> wall;
  std::vector<double> busy;
  for (const auto& gap : gaps) {
    if (gap.wall < 0) {
      state.SkipWithError("a reload did not end in time");
      return {};
    }
    wall.push_back(gap.wall);
    busy.push_back(gap.busy);
  }
  if (gaps.empty()) {
    return {};
  }
  Gaps found;
  std::tie(found.median.wall, found.max.wall) = median_and_max(wall);
  std::tie(found.median.busy, found.max.busy) = median_and_max(busy);
  state.counters["median_longest_gap_ms"] = found.median.wall;
  state.counters["max_longest_gap_ms"] = found.max.wall;
  state.counters["median_longest_busy_ms"] = found.median.busy;
  state.counters["max_longest_busy_ms"] = found.max.busy;
  return found;
}

void bm_reload_longest_gap(benchmark::State& state) {
  auto& bench = reload_bench();
  std::vector<Gap> gaps;
  const auto start = Clock::now();
  for (auto _ : state) {
    gaps.push_back(bench.reload());
  }
  bench.reload_time = (Clock::now() - start) / std::max<std::int64_t>(1, state.iterations());
  bench.reload_gaps = report_gaps(state, gaps);
}
BENCHMARK(bm_reload_longest_gap)->Iterations(kReloads)->Unit(benchmark::kMillisecond)->UseRealTime();

void bm_idle_longest_gap(benchmark::State& state) {
  auto& bench = reload_bench();
  std::vector<Gap> gaps;
  const Clock::duration wait =
      bench.reload_time > Clock::duration{} ? bench.reload_time : kIdleWithoutReloads;
  for (auto _ : state) {
    gaps.push_back(bench.idle(wait));
  }
  bench.idle_gaps = report_gaps(state, gaps);
}
BENCHMARK(bm_idle_longest_gap)->Iterations(kReloads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varrowick::bench

int main(int argc, char** argv) {
  // As the program's main sets it.
  ::mallopt(M_ARENA_MAX, 1);
  ::setenv("NO_PROXY", "127.0.0.1,localhost,::1", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  using varrowick::bench::reload_bench;
  const auto& reloads = reload_bench().reload_gaps;
  const auto& idle = reload_bench().idle_gaps;
  std::printf(
      "longest main-thread gap of a reload of %d records over %d reloads, ms: median %.1f, max %.1f (goal <= "
      "%.0f); with nothing loading (baseline): median %.1f, max %.1f\n",
      varrowick::bench::kRecords, varrowick::bench::kReloads, reloads.median.wall, reloads.max.wall,
      varrowick::bench::kGoalMs, idle.median.wall, idle.max.wall);
  std::printf(
      "longest main-thread CPU time between two ticks of a reload, ms: median %.1f, max %.1f; with nothing "
      "loading: median %.1f, max %.1f\n",
      reloads.median.busy, reloads.max.busy, idle.median.busy, idle.max.busy);
  benchmark::Shutdown();
  return 0;
}
