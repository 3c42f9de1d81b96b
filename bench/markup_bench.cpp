// Constructing the markup tests' sample page (a list with a cell template, resources with styles,
// bindings, handlers and named elements) by its compiled BuildLayout and by run-time loading of the same
// markup, in one run. BM_CompiledAgainstLoaded builds one page each way per iteration and reports the
// mean time of each and their ratio (loaded / compiled); the goal is a ratio of at least 5.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/embedded_resources.h"
#include "platform/markup/markup_loader.h"
#include "tests/platform/markup/sample/sample_page.h"

namespace {

using tests::markup::SamplePage;
namespace mk = platform::markup;

const std::string& sample_markup() {
  static const std::string text = [] {
    auto bytes = platform::files::find_embedded_resource(tests::markup::kModule, "Markup/SamplePage.xml");
    return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  }();
  return text;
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

void BM_CompiledPage(benchmark::State& state) {
  for (auto _ : state) {
    auto page = std::make_shared<SamplePage>();
    benchmark::DoNotOptimize(page.get());
  }
}

void BM_LoadedPage(benchmark::State& state) {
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

void BM_CompiledAgainstLoaded(benchmark::State& state) {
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

BENCHMARK(BM_CompiledPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadedPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompiledAgainstLoaded)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
