// Frame time of the window head: laying out and drawing a page with a list of 20 rows at 1280x800,
// against a plain Cairo and Pango loop that draws the same bar and rows from layouts made beforehand.
// The item list page does not exist yet; this page stands in for it: a bar with a title and a toolbar
// item, and 20 rows of an icon, a bold title, a grey detail line and a quantity. Goal: median and
// 99th percentile under 8 ms.

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/tasks/main_loop.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/views/image_and_box.h"
#include "platform/ui/views/list_view.h"
#include "platform/uikit/head/toolkit_screen.h"
#include "platform/uikit/window/window_screen.h"
#include "tests/platform/uikit/window/support/gallery.h"

namespace {

namespace ui = platform::ui;
namespace window = platform::uikit::window;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 20;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr double kRowHeight = 60;

std::shared_ptr<ui::DataTemplate> row_template() {
  return std::make_shared<ui::DataTemplate>([]() -> platform::rtti::ObjectPtr {
    auto cell = std::make_shared<ui::ViewCell>();
    auto grid = std::make_shared<ui::Grid>();
    grid->set_padding(ui::Thickness(15, 6, 15, 6));
    grid->add_column(ui::GridLength::Auto).add_column(ui::GridLength::Star).add_column(ui::GridLength::Auto);
    auto icon = std::make_shared<ui::Image>();
    icon->set_source(
        ui::ImageSource::from_resource(window::testing::kImageName, window::testing::kImageModule));
    auto texts = std::make_shared<ui::StackLayout>();
    texts->set_spacing(2);
    auto title = std::make_shared<ui::Label>();
    title->set_font_attributes(ui::FontAttributes::Bold);
    title->set_binding(ui::Label::TextProperty, ui::Binding::create("."));
    auto detail = std::make_shared<ui::Label>();
    detail->set_font_size(13);
    detail->set_text_color(ui::Color::from_rgb(0x7E, 0x7E, 0x83));
    detail->set_text("Shelf 4, bin 12 - counted yesterday");
    texts->children().add(title);
    texts->children().add(detail);
    auto quantity = std::make_shared<ui::Label>();
    quantity->set_text("12");
    quantity->set_vertical_options(ui::LayoutOptions::Center);
    grid->add(icon, 0, 0);
    grid->add(texts, 1, 0);
    grid->add(quantity, 2, 0);
    cell->set_view(grid);
    return cell;
  });
}

std::shared_ptr<ui::Application> items_application() {
  auto page = std::make_shared<ui::ContentPage>();
  page->set_title("Items");
  auto add = std::make_shared<ui::ToolbarItem>();
  add->set_text("Add");
  page->toolbar_items().add(add);
  auto list = std::make_shared<ui::ListView>();
  list->set_row_height(static_cast<std::int32_t>(kRowHeight));
  list->set_item_template(row_template());
  std::vector<std::string> titles;
  for (int i = 0; i < kRows; ++i) {
    titles.push_back("Stock item number " + std::to_string(i + 1));
  }
  list->set_items_source(titles);
  page->set_content(list);
  auto navigation = std::make_shared<ui::NavigationPage>(page);
  navigation->set_bar_background_color(ui::Color::from_rgb(0x51, 0xA5, 0x4D));
  navigation->set_bar_text_color(ui::Color::White);
  auto application = std::make_shared<ui::Application>();
  application->set_main_page(navigation);
  return application;
}

// The baseline: the same bar and rows drawn by a competent hand loop from layouts made once.
class PlainFrame {
 public:
  explicit PlainFrame(cairo_surface_t* icon) : icon_(icon) {
    auto* measure = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    auto* context = cairo_create(measure);
    bar_title_ = text(context, "Items", 17, true);
    add_ = text(context, "Add", 17, false);
    detail_ = text(context, "Shelf 4, bin 12 - counted yesterday", 13, false);
    quantity_ = text(context, "12", 17, false);
    for (int i = 0; i < kRows; ++i) {
      titles_.push_back(text(context, "Stock item number " + std::to_string(i + 1), 17, true));
    }
    cairo_destroy(context);
    cairo_surface_destroy(measure);
  }
  ~PlainFrame() {
    for (auto* layout : all()) {
      g_object_unref(layout);
    }
  }

  void draw(cairo_t* context) {
    cairo_set_source_rgb(context, 1, 1, 1);
    cairo_paint(context);
    cairo_set_source_rgb(context, 0x51 / 255.0, 0xA5 / 255.0, 0x4D / 255.0);
    cairo_rectangle(context, 0, 0, kWidth, 44);
    cairo_fill(context);
    cairo_set_source_rgb(context, 1, 1, 1);
    show(context, bar_title_, kWidth / 2.0 - 20, 12);
    show(context, add_, kWidth - 50, 12);
    for (int i = 0; i < kRows; ++i) {
      const double top = 44 + i * kRowHeight;
      cairo_save(context);
      cairo_translate(context, 15, top + 6);
      cairo_set_source_surface(context, icon_, 0, 0);
      cairo_paint(context);
      cairo_restore(context);
      cairo_set_source_rgb(context, 0, 0, 0);
      show(context, titles_[static_cast<std::size_t>(i)], 53, top + 6);
      show(context, quantity_, kWidth - 40, top + 20);
      cairo_set_source_rgb(context, 0x7E / 255.0, 0x7E / 255.0, 0x83 / 255.0);
      show(context, detail_, 53, top + 30);
      cairo_set_source_rgb(context, 0xC8 / 255.0, 0xC7 / 255.0, 0xCC / 255.0);
      cairo_rectangle(context, 15, top + kRowHeight - 1, kWidth - 15, 1);
      cairo_fill(context);
    }
  }

 private:
  static PangoLayout* text(cairo_t* context, const std::string& value, double size, bool bold) {
    PangoLayout* layout = pango_cairo_create_layout(context);
    PangoFontDescription* font =
        pango_font_description_from_string(bold ? "DejaVu Sans Bold" : "DejaVu Sans");
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, value.c_str(), -1);
    return layout;
  }
  static void show(cairo_t* context, PangoLayout* layout, double x, double y) {
    cairo_move_to(context, x, y);
    pango_cairo_show_layout(context, layout);
  }
  std::vector<PangoLayout*> all() const {
    std::vector<PangoLayout*> out = titles_;
    out.insert(out.end(), {bar_title_, add_, detail_, quantity_});
    return out;
  }

  cairo_surface_t* icon_;
  PangoLayout* bar_title_ = nullptr;
  PangoLayout* add_ = nullptr;
  PangoLayout* detail_ = nullptr;
  PangoLayout* quantity_ = nullptr;
  std::vector<PangoLayout*> titles_;
};

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
  return values[index];
}

// Each iteration draws one frame of each, alternately, into a fresh context on a 1280x800 image (as the
// window draws a frame before it hands the pixels to SDL).
void BM_WindowFrame(benchmark::State& state) {
  platform::tasks::MainLoop loop;
  window::testing::register_test_image();
  auto application = items_application();
  platform::uikit::head::ToolkitScreen toolkit({kWidth, kHeight});
  toolkit.show(application);
  window::WindowScreen screen(toolkit);
  window::ImageStore images;
  auto icon =
      images.get(*ui::ImageSource::from_resource(window::testing::kImageName, window::testing::kImageModule));
  PlainFrame plain(icon.get());
  auto* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);

  std::vector<double> head;
  std::vector<double> baseline;
  for (auto _ : state) {
    auto start = Clock::now();
    auto* context = cairo_create(target);
    screen.draw(context, 1.0);
    cairo_destroy(context);
    cairo_surface_flush(target);
    auto middle = Clock::now();
    context = cairo_create(target);
    plain.draw(context);
    cairo_destroy(context);
    cairo_surface_flush(target);
    auto end = Clock::now();
    head.push_back(std::chrono::duration<double, std::milli>(middle - start).count());
    baseline.push_back(std::chrono::duration<double, std::milli>(end - middle).count());
  }
  cairo_surface_destroy(target);
  state.counters["frame_median_ms"] = percentile(head, 0.5);
  state.counters["frame_p99_ms"] = percentile(head, 0.99);
  state.counters["plain_median_ms"] = percentile(baseline, 0.5);
  state.counters["plain_p99_ms"] = percentile(baseline, 0.99);
  state.counters["ratio_to_plain"] = percentile(head, 0.5) / percentile(baseline, 0.5);
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
