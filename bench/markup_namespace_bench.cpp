// Loading markup that declares many namespaces, at N and 4N labels. The shape is the costliest the
// bound on namespace declarations in force allows: the root declares 998 namespaces, the labels' own
// prefix last (libxml2 finds an element's namespace by walking the declarations in force, in the order
// they are written), and a stack layout holds the labels. The same labels are loaded without the extra
// declarations too: what the declarations add per label must not grow with the labels, and main prints
// it at N and 4N and their ratio (goal: at most 1.25). Markup over the bound (126 nested layouts of 999
// declarations each and 10 000 labels, which took seconds to load) is refused before the XML parser sees
// it: bm_refused_over_the_bound times that refusal.
//
// Baseline: libxml2's streaming reader walking the same text node by node, building nothing (the least
// any loader that reads markup with it can pay); main prints loading's time ratio over it at each size.
// Loading's own time per label is printed too: with glibc's default allocator settings it grows with
// the page's size for the plain markup as much as for this one (the large blocks of a page are mapped
// and unmapped afresh on every load), while the instructions per label stay the same.

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/median_reporter.h"
#include "platform/markup/markup_loader.h"
#include "platform/markup/syntax/markup_error.h"
#include "platform/markup/syntax/markup_limits.h"
#include "platform/ui/pages/page.h"

namespace {

namespace mk = platform::markup;

constexpr int kSmall = 2'000;
constexpr int kLarge = 4 * kSmall;

// The root declares `declarations` namespaces besides the default one and the labels' prefix `l`.
std::string labels_markup(int labels, int declarations) {
  std::string text = "<ContentPage xmlns=\"urn:varrowick:ui\"";
  for (int i = 0; i < declarations; ++i) {
    text += " xmlns:p" + std::to_string(i) + "=\"urn:p" + std::to_string(i) + "\"";
  }
  text += " xmlns:l=\"urn:varrowick:ui\">\n<StackLayout>\n";
  for (int i = 0; i < labels; ++i) {
    text += "<l:Label Text=\"label\" />\n";
  }
  text += "</StackLayout>\n</ContentPage>";
  return text;
}

constexpr int kMostOtherDeclarations = mk::kMostNamespacesInScope - 2;

const std::string& heavy_markup(int labels) {
  static const std::string kSmallText = labels_markup(kSmall, kMostOtherDeclarations);
  static const std::string kLargeText = labels_markup(kLarge, kMostOtherDeclarations);
  return labels == kSmall ? kSmallText : kLargeText;
}

void bm_load_heavy(benchmark::State& state) {
  const std::string& text = heavy_markup(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    platform::ui::ContentPage page;
    mk::MarkupLoader::load(page, text);
    benchmark::DoNotOptimize(page.content().get());
  }
}

void bm_load_plain(benchmark::State& state) {
  const std::string text = labels_markup(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) {
    platform::ui::ContentPage page;
    mk::MarkupLoader::load(page, text);
    benchmark::DoNotOptimize(page.content().get());
  }
}

struct FreeReader {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

void bm_reader_baseline(benchmark::State& state) {
  const std::string& text = heavy_markup(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<xmlTextReader, FreeReader> reader(
        xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                           XML_PARSE_IGNORE_ENC | XML_PARSE_NONET));
    int nodes = 0;
    while (xmlTextReaderRead(reader.get()) == 1) {
      ++nodes;
    }
    benchmark::DoNotOptimize(nodes);
  }
}

void bm_refused_over_the_bound(benchmark::State& state) {
  std::string text = "<ContentPage xmlns=\"urn:varrowick:ui\" xmlns:l=\"urn:varrowick:ui\">";
  constexpr int kLayouts = 126;
  for (int layout = 0; layout < kLayouts; ++layout) {
    text += "<StackLayout";
    for (int i = 0; i < 999; ++i) {
      text += " xmlns:p" + std::to_string(i) + "=\"urn:p" + std::to_string(i) + "\"";
    }
    text += ">";
  }
  for (int i = 0; i < 10'000; ++i) {
    text += "<l:Label />";
  }
  for (int layout = 0; layout < kLayouts; ++layout) {
    text += "</StackLayout>";
  }
  text += "</ContentPage>";
  for (auto _ : state) {
    platform::ui::ContentPage page;
    try {
      mk::MarkupLoader::load(page, text);
      state.SkipWithError("markup over the bound was loaded");
    } catch (const mk::MarkupError& error) {
      benchmark::DoNotOptimize(error.what());
    }
  }
}

BENCHMARK(bm_load_heavy)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_load_plain)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_reader_baseline)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(bm_refused_over_the_bound)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  varrowick::bench::initialize_interleaved(argc, argv, 7);
  varrowick::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  using varrowick::bench::TimeKind;
  const auto name = [](const char* benchmark, int labels) {
    return std::string(benchmark) + "/" + std::to_string(labels);
  };
  const auto per_label = [&](const char* benchmark, int labels) {
    return 1000.0 * reporter.median(name(benchmark, labels), TimeKind::Cpu) / labels;
  };
  const double small_added = per_label("bm_load_heavy", kSmall) - per_label("bm_load_plain", kSmall);
  const double large_added = per_label("bm_load_heavy", kLarge) - per_label("bm_load_plain", kLarge);
  if (small_added > 0 && large_added > 0) {
    std::printf(
        "what 998 declarations in force add per label (median CPU time): %.2f us at %d labels, %.2f us at "
        "%d, ratio %.2f (goal <= 1.25)\n",
        small_added, kSmall, large_added, kLarge, large_added / small_added);
  }
  std::printf(
      "loading per label (median CPU time): %.2f us at %d labels, %.2f us at %d; plain %.2f us and %.2f us\n",
      per_label("bm_load_heavy", kSmall), kSmall, per_label("bm_load_heavy", kLarge), kLarge,
      per_label("bm_load_plain", kSmall), per_label("bm_load_plain", kLarge));
  for (int labels : {kSmall, kLarge}) {
    reporter.print_time_ratio("loading against the streaming reader, " + std::to_string(labels) + " labels",
                              name("bm_load_heavy", labels), name("bm_reader_baseline", labels),
                              TimeKind::Cpu, "what building the page adds to reading its markup");
  }
  benchmark::Shutdown();
  return 0;
}
