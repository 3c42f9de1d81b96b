// The live link's page update as the developer waits for it: from a frame's arrival on the main thread
// (handed to the entry that the link calls there) to the page in front rebuilt and laid out on a phone's
// screen in the headless head, for the item list with 20 rows and for an item's page. Each update is
// timed on its own for its median and 99th percentile; the goal is under 16 ms (one frame at 60 Hz).
// Baseline: the plain road of the same work, the same page built fresh from the same markup by the
// run-time markup loader, bound to the same records and laid out.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/items_page_setup.h"
#include "bench/support/median_reporter.h"
#include "items/pages/item_detail_page.h"
#include "items/pages/items_page.h"
#include "livelink/rewriter/xml_rewriter.h"
#include "livelink/service/apply_received_frame.h"
#include "platform/files/embedded_resources.h"
#include "platform/headless/headless_screen.h"
#include "platform/markup/markup_loader.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/layout_pass/layout_pass.h"
#include "platform/ui/pages/navigation_page.h"

namespace varrowick::bench {
namespace {

namespace ui = platform::ui;
using Clock = std::chrono::steady_clock;

constexpr ui::Size kScreen{375, 667};
constexpr std::int64_t kRows = 20;
// Timed updates per repetition: enough for a 99th percentile of its own.
constexpr std::int64_t kUpdates = 200;

std::string embedded_markup(const char* path) {
  auto bytes = platform::files::find_embedded_resource("Varrowick", path);
  return std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

struct PageKind {
  const char* record_name;  // the frame's record: the page class
  const char* resource;     // its markup, as embedded
};
constexpr PageKind kItemsPage{"Varrowick.ItemsPage", "Items/ItemsPage.xml"};
constexpr PageKind kItemPage{"Varrowick.ItemDetailPage", "Items/ItemDetailPage.xml"};

// The main loop and the headless screen of the process, with the application whose resources the pages
// use; a page is shown on top of a navigation stack as the main page shows it.
class Scene {
 public:
  static Scene& get() {
    static Scene scene;
    return scene;
  }
  ui::headless::HeadlessScreen& screen() { return screen_; }
  platform::tasks::MainLoop& loop() { return loop_; }

  // The ready work of the loop (the fades earlier updates started), run outside the timing.
  void settle() { loop_.run_pending(); }

 private:
  Scene() { BenchApp::get(); }
  platform::tasks::MainLoop loop_;
  ui::headless::HeadlessScreen screen_{kScreen};
};

std::shared_ptr<ItemsPage> items_page_over(const ItemListPtr& records) {
  auto page = std::make_shared<ItemsPage>();
  page->view_model()->SetItems(std::make_shared<ItemCollection>(*records));
  return page;
}

std::shared_ptr<ItemDetailPage> item_page() {
  auto record = make_records(1)->front();
  record->Barcode = "4006381333931";
  return std::make_shared<ItemDetailPage>(std::make_shared<ItemDetailViewModel>(record));
}

// One frame of one record carrying the page's markup, as the parser hands it over.
livelink::PeerFrameRecords frame_of(const PageKind& kind, const std::string& markup) {
  livelink::PeerFrameRecord record;
  record.Name = kind.record_name;
  record.Data.assign(markup.begin(), markup.end());
  return {std::move(record)};
}

// Times of one run, in milliseconds, and their median and 99th percentile as the run's counters.
class Times {
 public:
  void add(Clock::duration time) {
    millis_.push_back(std::chrono::duration<double, std::milli>(time).count());
  }
  void report(benchmark::State& state) {
    std::sort(millis_.begin(), millis_.end());
    if (millis_.empty()) {
      return;
    }
    auto at = [&](double share) {
      return millis_[std::min(millis_.size() - 1,
                              static_cast<std::size_t>(share * static_cast<double>(millis_.size())))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
  }

 private:
  std::vector<double> millis_;
};

// The page in front, rebuilt in place from a frame with its markup and laid out.
template <class Page>
void run_update(benchmark::State& state, const PageKind& kind,
                const std::function<std::shared_ptr<Page>()>& make,
                const std::function<bool(const Page&)>& laid_out) {
  // The application first: the page looks its resources up there.
  auto& scene = Scene::get();
  auto page = make();
  auto navigation = std::make_shared<ui::NavigationPage>(std::make_shared<ui::ContentPage>());
  scene.screen().show(navigation);
  scene.loop().run_until_complete(navigation->push_async(page, false));
  scene.settle();
  const std::string markup = embedded_markup(kind.resource);
  const auto content = page->content();
  Times times;
  for (auto _ : state) {
    auto frame = frame_of(kind, markup);
    const auto start = Clock::now();
    livelink::apply_received_frame(frame);
    ui::lay_out(*navigation, kScreen);
    const auto time = Clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(time).count());
    times.add(time);
    scene.settle();
  }
  if (page->content() == content || !laid_out(*page)) {
    state.SkipWithError("the page was not rebuilt and laid out");
  }
  times.report(state);
  scene.screen().show(std::make_shared<ui::ContentPage>());
  scene.settle();
}

// Baseline: the same page built fresh from the same markup by the run-time loader and laid out.
template <class Page>
void run_fresh_build(benchmark::State& state, const PageKind& kind,
                     const std::function<std::shared_ptr<Page>()>& make,
                     const std::function<bool(const Page&)>& laid_out) {
  Scene::get();
  std::vector<std::string> recorded;
  const std::string markup = livelink::XmlRewriter::Rewrite(embedded_markup(kind.resource), recorded);
  platform::markup::MarkupLoader::set_markup_text_provider(
      [&markup](const platform::rtti::Type*) { return std::optional<std::string>(markup); });
  Times times;
  std::shared_ptr<Page> page;
  for (auto _ : state) {
    page.reset();
    const auto start = Clock::now();
    page = make();
    ui::lay_out(*page, kScreen);
    const auto time = Clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(time).count());
    times.add(time);
  }
  platform::markup::MarkupLoader::set_markup_text_provider({});
  if (!page || !laid_out(*page)) {
    state.SkipWithError("the fresh page was not laid out");
  }
  times.report(state);
}

bool list_shows_rows(const ItemsPage& page) {
  return page.ItemList && !page.ItemList->cells().empty();
}

bool content_has_size(const ItemDetailPage& page) {
  return page.content() && page.content()->bounds().width > 0;
}

void bm_update_items_page(benchmark::State& state) {
  const auto records = make_records(kRows);
  run_update<ItemsPage>(
      state, kItemsPage, [&] { return items_page_over(records); }, list_shows_rows);
}

void bm_fresh_items_page(benchmark::State& state) {
  const auto records = make_records(kRows);
  run_fresh_build<ItemsPage>(
      state, kItemsPage, [&] { return items_page_over(records); }, list_shows_rows);
}

void bm_update_item_page(benchmark::State& state) {
  run_update<ItemDetailPage>(state, kItemPage, item_page, content_has_size);
}

void bm_fresh_item_page(benchmark::State& state) {
  run_fresh_build<ItemDetailPage>(state, kItemPage, item_page, content_has_size);
}

BENCHMARK(bm_update_items_page)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(bm_fresh_items_page)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(bm_update_item_page)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(bm_fresh_item_page)->Iterations(kUpdates)->UseManualTime()->Unit(benchmark::kMillisecond);

// The counter of the run whose name starts with `name`; negative when it did not run.
double counter(const MedianReporter& reporter, const std::string& name, const std::string& which) {
  for (const auto& [run, counters] : reporter.counters) {
    if (run.starts_with(name + "/")) {
      auto found = counters.find(which);
      return found != counters.end() ? found->second : -1.0;
    }
  }
  return -1.0;
}

void print_page(const MedianReporter& reporter, const char* what, const std::string& update,
                const std::string& fresh) {
  const double median = counter(reporter, update, "median_ms");
  const double p99 = counter(reporter, update, "p99_ms");
  const double fresh_median = counter(reporter, fresh, "median_ms");
  const double fresh_p99 = counter(reporter, fresh, "p99_ms");
  if (median < 0 || fresh_median <= 0) {
    return;
  }
  std::printf(
      "%s: frame to rebuilt page laid out, median %.2f ms, p99 %.2f ms (goal < 16 ms each); fresh build "
      "from the same markup by the loader, median %.2f ms, p99 %.2f ms; median ratio %.2f\n",
      what, median, p99, fresh_median, fresh_p99, median / fresh_median);
}

}  // namespace
}  // namespace varrowick::bench

int main(int argc, char** argv) {
  using namespace varrowick::bench;
  initialize_interleaved(argc, argv, 3);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("medians over the repetitions of each run's median and 99th percentile:\n");
  print_page(reporter, "item list, 20 rows", "bm_update_items_page", "bm_fresh_items_page");
  print_page(reporter, "item page", "bm_update_item_page", "bm_fresh_item_page");
  benchmark::Shutdown();
  return 0;
}
