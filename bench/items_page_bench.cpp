// The item list page's costs. The search filter over the last loaded records beside a bare loop that
// lower-cases and searches the same titles; the page built, bound and laid out with 20 records; and over
// 100, 10 000 and 100 000 records its first layout, a scroll by one screen and a load's appending of
// records (the 100-record figures are the baseline: only the rows in view should cost anything).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/items_page_setup.h"
#include "bench/support/median_reporter.h"
#include "items/pages/items_page.h"
#include "items/viewmodels/title_search.h"
#include "platform/ui/layout_pass/layout_pass.h"

namespace varrowick::bench {
namespace {

constexpr platform::ui::Size kScreen{375, 667};
// Matches one title in eight, in capitals in the titles.
constexpr const char* kQuery = "washer";
// The searches and their baseline each run untimed for as long first, so that each is measured with the
// heap and the caches in the state its own repeated work leaves them, whatever ran before it.
constexpr double kSearchWarmUp = 0.2;

// The same records (the same objects, at the same addresses) for a benchmark and its baseline.
const ItemListPtr& shared_records(std::int64_t count) {
  static std::map<std::int64_t, ItemListPtr> made;
  auto& records = made[count];
  if (!records) {
    records = make_records(count);
  }
  return records;
}

// The page's filter: the matching records of the last loaded list as the new shown collection.
void bm_search_filter(benchmark::State& state) {
  const auto& records = shared_records(state.range(0));
  std::size_t found = 0;
  for (auto _ : state) {
    auto shown = std::make_shared<ItemCollection>(records_with_title_containing(*records, kQuery));
    found = shown->items().size();
    benchmark::DoNotOptimize(shown);
  }
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(bm_search_filter)
    ->Arg(10000)
    ->Arg(100000)
    ->MinWarmUpTime(kSearchWarmUp)
    ->Unit(benchmark::kMicrosecond);

// The search alone: the matching records, without the collection the list shows.
void bm_title_search(benchmark::State& state) {
  const auto& records = shared_records(state.range(0));
  for (auto _ : state) {
    auto matches = records_with_title_containing(*records, kQuery);
    benchmark::DoNotOptimize(matches);
  }
}
BENCHMARK(bm_title_search)
    ->Arg(10000)
    ->Arg(100000)
    ->MinWarmUpTime(kSearchWarmUp)
    ->Unit(benchmark::kMicrosecond);

// Baseline: a bare loop that lower-cases each title (ASCII, into one buffer) and searches it.
void bm_search_filter_baseline(benchmark::State& state) {
  const auto& records = shared_records(state.range(0));
  const std::string needle = kQuery;
  std::string title;
  std::size_t found = 0;
  for (auto _ : state) {
    std::vector<ItemRecordPtr> matches;
    for (const auto& record : *records) {
      if (!record->Title) {
        continue;
      }
      title.clear();
      for (char c : *record->Title) {
        title.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c);
      }
      if (title.find(needle) != std::string::npos) {
        matches.push_back(record);
      }
    }
    found = matches.size();
    benchmark::DoNotOptimize(matches);
  }
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(bm_search_filter_baseline)
    ->Arg(10000)
    ->Arg(100000)
    ->MinWarmUpTime(kSearchWarmUp)
    ->Unit(benchmark::kMicrosecond);

std::shared_ptr<ItemsPage> page_over(const ItemListPtr& records) {
  BenchApp::get();
  auto page = std::make_shared<ItemsPage>();
  page->view_model()->SetItems(std::make_shared<ItemCollection>(*records));
  return page;
}

// The page made, bound to 20 records and laid out on a phone's screen.
void bm_items_page_build(benchmark::State& state) {
  auto records = make_records(20);
  for (auto _ : state) {
    auto page = page_over(records);
    platform::ui::lay_out(*page, kScreen);
    benchmark::DoNotOptimize(page);
  }
}
BENCHMARK(bm_items_page_build)->Unit(benchmark::kMicrosecond);

// The first layout of a page whose list was just given its records.
void bm_items_page_first_layout(benchmark::State& state) {
  auto records = make_records(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto page = page_over(records);
    state.ResumeTiming();
    platform::ui::lay_out(*page, kScreen);
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(bm_items_page_first_layout)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Scrolling by one screen and laying the page out again; back to the top at the end.
void bm_items_page_scroll_one_screen(benchmark::State& state) {
  auto page = page_over(make_records(state.range(0)));
  platform::ui::lay_out(*page, kScreen);
  auto& list = *page->ItemList;
  for (auto _ : state) {
    double next = list.scroll_y() + list.viewport_height();
    list.scroll_to(next >= list.content_height() - list.viewport_height() ? 0.0 : next);
    platform::ui::lay_out(*page, kScreen);
  }
}
BENCHMARK(bm_items_page_scroll_one_screen)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A load's second half: the fetched records appended one at a time to the shown list of a page on
// screen; per record.
void bm_items_page_append_records(benchmark::State& state) {
  auto records = make_records(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto page = page_over(std::make_shared<ItemList>());
    platform::ui::lay_out(*page, kScreen);
    state.ResumeTiming();
    for (const auto& record : *records) {
      page->view_model()->Items()->add(record);
    }
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(bm_items_page_append_records)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// `name`/`size` against `baseline`/`base_size` by median CPU time.
void print_ratio(const MedianReporter& reporter, const std::string& what, const std::string& name,
                 const std::string& baseline, double goal) {
  // A run's name carries its settings after the arguments (".../min_warmup_time:0.200").
  auto find = [&](const std::string& wanted) {
    auto found = reporter.cpu_times.lower_bound(wanted);
    return found != reporter.cpu_times.end() &&
                   (found->first == wanted || found->first.starts_with(wanted + "/"))
               ? found
               : reporter.cpu_times.end();
  };
  auto ours = find(name);
  auto base = find(baseline);
  if (ours != reporter.cpu_times.end() && base != reporter.cpu_times.end()) {
    std::printf("%-44s %10.1f vs %10.1f  ratio %.2f (goal <= %.1f)\n", what.c_str(), ours->second,
                base->second, ours->second / base->second, goal);
  }
}

}  // namespace
}  // namespace varrowick::bench

int main(int argc, char** argv) {
  using namespace varrowick::bench;
  initialize_interleaved(argc, argv, 5);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("medians, CPU time in each benchmark's unit:\n");
  for (const char* size : {"10000", "100000"}) {
    std::string n = size;
    print_ratio(reporter, "search filter (shown collection) " + n, "bm_search_filter/" + n,
                "bm_search_filter_baseline/" + n, 1.5);
    print_ratio(reporter, "title search alone " + n, "bm_title_search/" + n, "bm_search_filter_baseline/" + n,
                1.5);
    print_ratio(reporter, "first layout " + n + " vs 100", "bm_items_page_first_layout/" + n,
                "bm_items_page_first_layout/100", 1.5);
    print_ratio(reporter, "one-screen scroll " + n + " vs 100", "bm_items_page_scroll_one_screen/" + n,
                "bm_items_page_scroll_one_screen/100", 1.5);
  }
  benchmark::Shutdown();
  return 0;
}
