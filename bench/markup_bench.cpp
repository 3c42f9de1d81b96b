// Constructing the markup tests' sample page (a list with a cell template, resources with styles,
// bindings, handlers and named elements) by its compiled BuildLayout and by run-time loading of the same
// markup, in one run. bm_compiled_against_loaded builds one page each way per iteration and reports the
// mean time of each and their ratio (loaded / compiled); the goal is a ratio of at least 5. The first
// build of a process pays for what later builds find done (the compiled page resolves each step as it
// runs it and keeps the resolved steps from its second build on), so it is timed too, each road in
// fresh processes of its own: the goal there is a ratio of at least 3.

#include <benchmark/benchmark.h>

#include <time.h>
#include <algorithm>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/fresh_process.h"
#include "platform/files/embedded_resources.h"
#include "platform/markup/markup_loader.h"
#include "tests/platform/markup/sample/sample_page.h"

namespace {

using tests::markup::SamplePage;
namespace mk = platform::markup;

const std::string& sample_markup() {
  static const std::string kText = [] {
    auto bytes = platform::files::find_embedded_resource(tests::markup::kModule, "Markup/SamplePage.xml");
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  }();
  return kText;
}

// Makes pages load their markup at run time while it lives.
class RunTimeMarkup {
 public:
  RunTimeMarkup() {
    mk::MarkupLoader::set_markup_text_provider(
        [](const platform::rtti::Type*) { return std::optional<std::string>(sample_markup()); });
  }
  ~RunTimeMarkup() { mk::MarkupLoader::set_markup_text_provider({}); }
  RunTimeMarkup(const RunTimeMarkup&) = delete;
  RunTimeMarkup& operator=(const RunTimeMarkup&) = delete;
};

void bm_compiled_page(benchmark::State& state) {
  for (auto _ : state) {
    auto page = std::make_shared<SamplePage>();
    benchmark::DoNotOptimize(page.get());
  }
}

void bm_loaded_page(benchmark::State& state) {
  RunTimeMarkup markup;
  for (auto _ : state) {
    auto page = std::make_shared<SamplePage>();
    benchmark::DoNotOptimize(page.get());
  }
}

template <class Make>
double seconds_of(Make&& make) {
  auto start = std::chrono::steady_clock::now();
  auto page = make();
  benchmark::DoNotOptimize(page.get());
  page.reset();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void bm_compiled_against_loaded(benchmark::State& state) {
  double compiled = 0;
  double loaded = 0;
  for (auto _ : state) {
    compiled += seconds_of([] { return std::make_shared<SamplePage>(); });
    RunTimeMarkup markup;
    loaded += seconds_of([] { return std::make_shared<SamplePage>(); });
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["compiled_us"] = compiled / n * 1e6;
  state.counters["loaded_us"] = loaded / n * 1e6;
  state.counters["ratio"] = compiled > 0 ? loaded / compiled : 0.0;
}

BENCHMARK(bm_compiled_page)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_loaded_page)->Unit(benchmark::kMicrosecond);
BENCHMARK(bm_compiled_against_loaded)->Unit(benchmark::kMicrosecond);

// The CPU time of this process so far (all threads, user and system: a first build's page faults and
// symbol bindings count), in microseconds.
double process_cpu_us() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The first page build of this process by `road` ("compiled" or "loaded"); prints its CPU microseconds
// (wall time on a shared machine mostly measures the other processes).
int first_build_once(const std::string& road) {
  sample_markup();  // what the page's markup is, known before the clock starts, as an embedded file would be
  std::optional<RunTimeMarkup> markup;
  if (road == "loaded") {
    markup.emplace();
  }
  const double start = process_cpu_us();
  auto page = std::make_shared<SamplePage>();
  const double used = process_cpu_us() - start;
  benchmark::DoNotOptimize(page.get());
  std::printf("%.1f\n", used);
  return 0;
}

double median_of(std::vector<double> times) {
  if (times.empty()) {
    return -1;
  }
  std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2), times.end());
  return times[times.size() / 2];
}

struct FirstBuilds {
  double compiled_us = -1;
  double loaded_us = -1;
};

// The median microseconds of a first build by each road over `runs` fresh processes each, the roads
// taking turns so that both meet the same load of the machine.
FirstBuilds median_first_builds(int runs) {
  std::vector<double> compiled;
  std::vector<double> loaded;
  for (int run = 0; run < runs; ++run) {
    for (auto [road, times] : {std::pair{"compiled", &compiled}, std::pair{"loaded", &loaded}}) {
      if (auto printed = varrowick::bench::run_fresh_process({"--first_build", road})) {
        times->push_back(std::stod(*printed));
      }
    }
  }
  return {median_of(std::move(compiled)), median_of(std::move(loaded))};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--first_build") {
    return first_build_once(argv[2]);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  constexpr int kRuns = 21;
  const auto [compiled, loaded] = median_first_builds(kRuns);
  std::printf(
      "first build in a fresh process (median CPU time of %d each, interleaved): compiled %.0f us, loaded "
      "%.0f us, ratio %.2f (goal >= 3)\n",
      kRuns, compiled, loaded, compiled > 0 ? loaded / compiled : 0.0);
  benchmark::Shutdown();
  return 0;
}
