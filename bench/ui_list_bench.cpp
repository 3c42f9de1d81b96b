// The toolkit's costs: a page with a recycling list laid out and scrolled by one screen over 100, 10 000
// and 100 000 rows (the 100-row figures are the baseline: only the rows in view should cost anything),
// a binding applied to a new source, and a bindable property read and written, each beside the plain
// C++ work it stands for.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/binding/binding.h"
#include "platform/ui/layout_pass/layout_pass.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/list_view.h"
#include "platform/ui/views/text_views.h"

namespace {

using namespace platform;
using namespace platform::ui;

constexpr Size kScreen{375, 667};

// A record that notifies its changes, as the application's records do.
class Row final : public rtti::Object, public INotifyPropertyChanged {
  PLATFORM_RTTI_OBJECT(Row)
 public:
  Row(std::string title, std::string details) : title_(std::move(title)), details_(std::move(details)) {}
  const std::string& title() const { return title_; }
  void set_title(std::string value) {
    title_ = std::move(value);
    handlers_.raise(*this, "Title");
  }
  const std::string& details() const { return details_; }
  void add_property_changed(PropertyChangedHandlerPtr handler) override { handlers_.add(std::move(handler)); }
  void remove_property_changed(const PropertyChangedHandlerPtr& handler) override {
    handlers_.remove(handler);
  }

 private:
  std::string title_;
  std::string details_;
  PropertyChangedHandlers handlers_;
};

PLATFORM_RTTI_REGISTER(Row, "Bench.Row", "Bench") {
  type.implements<INotifyPropertyChanged>()
      .property("Title", &Row::title, &Row::set_title)
      .property("Details", &Row::details);
}

std::shared_ptr<ObservableCollection<Row>> rows(std::int64_t count) {
  auto items = std::make_shared<ObservableCollection<Row>>();
  for (std::int64_t i = 0; i < count; ++i) {
    items->add(std::make_shared<Row>("Item " + std::to_string(i), "Shelf " + std::to_string(i % 97)));
  }
  return items;
}

std::shared_ptr<DataTemplate> row_cells() {
  return std::make_shared<DataTemplate>([]() -> rtti::ObjectPtr {
    auto cell = std::make_shared<ViewCell>();
    auto stack = std::make_shared<StackLayout>();
    auto title = std::make_shared<Label>();
    title->set_binding(Label::TextProperty, Binding::create("Title"));
    auto details = std::make_shared<Label>();
    details->set_binding(Label::TextProperty, Binding::create("Details", BindingMode::Default, "At {0}"));
    stack->children().add(title);
    stack->children().add(details);
    cell->set_view(stack);
    return cell;
  });
}

struct ListPage {
  std::shared_ptr<ContentPage> page = std::make_shared<ContentPage>();
  std::shared_ptr<ListView> list = std::make_shared<ListView>(ListViewCachingStrategy::RecycleElement);

  explicit ListPage(const std::shared_ptr<ObservableCollection<Row>>& items) {
    list->set_has_uneven_rows(true);
    list->set_row_height(80);
    list->set_item_template(row_cells());
    list->set_items_source(items);
    auto stack = std::make_shared<StackLayout>();
    auto header = std::make_shared<Label>();
    header->set_text("Stock");
    stack->children().add(header);
    stack->children().add(list);
    page->set_content(stack);
  }
};

// The first layout of a page whose list was just given its rows.
void bm_list_first_layout(benchmark::State& state) {
  auto items = rows(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<ListPage>(items);
    state.ResumeTiming();
    lay_out(*page->page, kScreen);
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(bm_list_first_layout)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Scrolling by one screen and laying the page out again; back to the top at the end.
void bm_list_scroll_one_screen(benchmark::State& state) {
  auto items = rows(state.range(0));
  ListPage page(items);
  lay_out(*page.page, kScreen);
  for (auto _ : state) {
    double next = page.list->scroll_y() + page.list->viewport_height();
    page.list->scroll_to(next >= page.list->content_height() - page.list->viewport_height() ? 0.0 : next);
    lay_out(*page.page, kScreen);
  }
}
BENCHMARK(bm_list_scroll_one_screen)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A label's binding to a record's title, applied to another record (a recycled cell's rebinding).
void bm_binding_apply(benchmark::State& state) {
  auto first = std::make_shared<Row>("First", "");
  auto second = std::make_shared<Row>("Second", "");
  auto label = std::make_shared<Label>();
  label->set_binding(Label::TextProperty, Binding::create("Title"));
  bool flip = false;
  for (auto _ : state) {
    label->set_binding_context(flip ? first : second);
    flip = !flip;
  }
  benchmark::DoNotOptimize(label->text());
}
BENCHMARK(bm_binding_apply);

// Baseline: the same move of a title into a label's text by hand.
void bm_binding_apply_baseline(benchmark::State& state) {
  auto first = std::make_shared<Row>("First", "");
  auto second = std::make_shared<Row>("Second", "");
  std::string text;
  bool flip = false;
  for (auto _ : state) {
    text = (flip ? first : second)->title();
    flip = !flip;
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(bm_binding_apply_baseline);

void bm_property_get(benchmark::State& state) {
  auto label = std::make_shared<Label>();
  label->set_font_size(14.0);
  label->set_text("Shelf");
  for (auto _ : state) {
    benchmark::DoNotOptimize(label->font_size());
  }
}
BENCHMARK(bm_property_get);

void bm_property_set(benchmark::State& state) {
  auto label = std::make_shared<Label>();
  label->set_text("Shelf");
  double size = 14.0;
  for (auto _ : state) {
    label->set_font_size(size);
    size = size == 14.0 ? 15.0 : 14.0;
  }
}
BENCHMARK(bm_property_set);

// Baseline: a plain member read and written.
void bm_property_baseline(benchmark::State& state) {
  struct Plain {
    double font_size = 14.0;
  } plain;
  double size = 14.0;
  for (auto _ : state) {
    plain.font_size = size;
    size = size == 14.0 ? 15.0 : 14.0;
    benchmark::DoNotOptimize(plain.font_size);
  }
}
BENCHMARK(bm_property_baseline);

}  // namespace

BENCHMARK_MAIN();
