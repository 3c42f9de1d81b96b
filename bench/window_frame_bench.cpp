// Frame time of the window head: laying out and drawing the item list as the signed-in person sees it
// (the main page, its bar with the menu control, the search bar and the real item list page bound to 20
// stock records) at 1280x800, against a plain Cairo and Pango loop that draws the same bar, search bar and
// rows from layouts made beforehand. Goal: median and 99th percentile under 8 ms. With
// VARROWICK_BENCH_FRAME_PNG=FILE the first frame is also written to FILE, for a person to check.

#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/items_page_setup.h"
#include "core/resources/shared_module.h"
#include "items/pages/items_page.h"
#include "navigation/pages/main_master_detail_page.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/uikit/head/toolkit_screen.h"
#include "platform/uikit/window/window_screen.h"

namespace {

namespace ui = platform::ui;
namespace window = platform::uikit::window;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 20;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

// The item list of the main page a signed-in person sees.
std::shared_ptr<varrowick::ItemsPage> items_page_of(const varrowick::MainMasterDetailPage& page) {
  auto navigation = std::dynamic_pointer_cast<ui::NavigationPage>(page.detail());
  return navigation ? std::dynamic_pointer_cast<varrowick::ItemsPage>(navigation->root_page()) : nullptr;
}

struct Rgb {
  double r, g, b;
};
constexpr Rgb kPrimary{0x51 / 255.0, 0xA5 / 255.0, 0x4D / 255.0};
constexpr Rgb kBadge{0x26 / 255.0, 0x36 / 255.0, 0x4D / 255.0};
constexpr Rgb kBody{0x4E / 255.0, 0x4E / 255.0, 0x4E / 255.0};
constexpr Rgb kWhiteSmoke{0xF5 / 255.0, 0xF5 / 255.0, 0xF5 / 255.0};

// The baseline: the same bar, search bar and rows in view drawn by a competent hand loop from text
// layouts shaped once (no layout pass, no measuring, no walk over a page tree).
class PlainFrame {
 public:
  PlainFrame(const varrowick::ItemList& records, cairo_surface_t* icon) : icon_(icon) {
    auto* measure = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    auto* context = cairo_create(measure);
    bar_title_ = text(context, "Items", 17, true);
    placeholder_ = text(context, "Search by title", 17, false);
    qty_ = text(context, "qty", 12, false);
    for (const auto& record : records) {
      const auto quantity = std::to_string(static_cast<long long>(record->Quantity.value_or(0)));
      rows_.push_back({text(context, record->Title.value_or(""), 17, false),
                       text(context, "Details: " + record->Details.value_or(""), 14, false),
                       text(context, "Counted: " + quantity, 14, false), text(context, quantity, 17, false)});
    }
    cairo_destroy(context);
    cairo_surface_destroy(measure);
  }
  ~PlainFrame() {
    for (auto* layout : {bar_title_, placeholder_, qty_}) {
      g_object_unref(layout);
    }
    for (const auto& row : rows_) {
      for (auto* layout : {row.title, row.details, row.counted, row.quantity}) {
        g_object_unref(layout);
      }
    }
  }
  PlainFrame(const PlainFrame&) = delete;
  PlainFrame& operator=(const PlainFrame&) = delete;

  void draw(cairo_t* context) const {
    cairo_set_source_rgb(context, 1, 1, 1);
    cairo_paint(context);
    fill(context, kPrimary, 0, 0, kWidth, 44);
    fill(context, kWhiteSmoke, 14, 15, 20, 2);
    fill(context, kWhiteSmoke, 14, 21, 20, 2);
    fill(context, kWhiteSmoke, 14, 27, 20, 2);
    show(context, bar_title_, kWhiteSmoke, kWidth / 2.0 - 24, 11);
    fill(context, kPrimary, 0, 44, kWidth, 36);
    cairo_set_source_rgb(context, 0.9, 0.9, 0.92);
    rounded(context, 8, 50, kWidth - 16, 24, 8);
    cairo_fill(context);
    show(context, placeholder_, {0.56, 0.56, 0.58}, 38, 52);
    constexpr double kRowHeight = 81;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const double top = 80 + static_cast<double>(i) * kRowHeight;
      if (top >= kHeight) {
        break;
      }
      const auto& row = rows_[i];
      show(context, row.title, {0, 0, 0}, 10, top + 10);
      show(context, row.details, kBody, 10, top + 32);
      show(context, row.counted, kBody, 10, top + 48);
      const double badge_x = kWidth - 80;
      const double badge_y = top + (kRowHeight - 40) / 2;
      cairo_set_source_rgb(context, kBadge.r, kBadge.g, kBadge.b);
      cairo_arc(context, badge_x + 20, badge_y + 20, 20, 0, 2 * M_PI);
      cairo_fill(context);
      show(context, row.quantity, {1, 1, 1}, badge_x + 14, badge_y + 2);
      show(context, qty_, {1, 1, 1}, badge_x + 11, badge_y + 22);
      cairo_save(context);
      cairo_translate(context, kWidth - 30, top + (kRowHeight - 20) / 2);
      cairo_scale(context, 20.0 / cairo_image_surface_get_width(icon_),
                  20.0 / cairo_image_surface_get_height(icon_));
      cairo_set_source_surface(context, icon_, 0, 0);
      cairo_paint(context);
      cairo_restore(context);
    }
  }

 private:
  struct Row {
    PangoLayout* title;
    PangoLayout* details;
    PangoLayout* counted;
    PangoLayout* quantity;
  };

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
  static void fill(cairo_t* context, Rgb color, double x, double y, double width, double height) {
    cairo_set_source_rgb(context, color.r, color.g, color.b);
    cairo_rectangle(context, x, y, width, height);
    cairo_fill(context);
  }
  static void rounded(cairo_t* context, double x, double y, double width, double height, double radius) {
    cairo_new_sub_path(context);
    cairo_arc(context, x + width - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(context, x + width - radius, y + height - radius, radius, 0, M_PI / 2);
    cairo_arc(context, x + radius, y + height - radius, radius, M_PI / 2, M_PI);
    cairo_arc(context, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(context);
  }
  static void show(cairo_t* context, PangoLayout* layout, Rgb color, double x, double y) {
    cairo_set_source_rgb(context, color.r, color.g, color.b);
    cairo_move_to(context, x, y);
    pango_cairo_show_layout(context, layout);
  }

  cairo_surface_t* icon_;
  PangoLayout* bar_title_ = nullptr;
  PangoLayout* placeholder_ = nullptr;
  PangoLayout* qty_ = nullptr;
  std::vector<Row> rows_;
};

double percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
  return values[index];
}

// Each iteration draws one frame of each, alternately, into a fresh context on a 1280x800 image (as the
// window draws a frame before it hands the pixels to SDL).
void bm_window_frame(benchmark::State& state) {
  platform::tasks::MainLoop loop;
  auto& app = varrowick::bench::BenchApp::get();
  const auto records = varrowick::bench::make_records(kRows);
  auto main = std::make_shared<varrowick::MainMasterDetailPage>();
  auto items = items_page_of(*main);
  if (!items) {
    state.SkipWithError("the main page shows no item list");
    return;
  }
  // A bound list is not loaded from the server when shown.
  items->view_model()->SetItems(std::make_shared<varrowick::ItemCollection>(*records));
  app.set_main_page(main);
  platform::uikit::head::ToolkitScreen toolkit({kWidth, kHeight});
  toolkit.show(std::dynamic_pointer_cast<ui::Application>(app.shared_from_this()));
  window::WindowScreen screen(toolkit, {{std::string(varrowick::kSharedModuleName)}});
  window::ImageStore images;
  auto icon =
      images.get(*ui::ImageSource::from_resource("about.png", std::string(varrowick::kSharedModuleName)));
  if (!icon) {
    state.SkipWithError("the list's icon is not embedded");
    return;
  }
  PlainFrame plain(*records, icon.get());
  auto* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  {
    // A frame that shows no rows would make the figures meaningless.
    auto* context = cairo_create(target);
    screen.draw(context, 1.0);
    cairo_destroy(context);
    if (items->ItemList->cells().size() < 8) {
      cairo_surface_destroy(target);
      state.SkipWithError("the item list shows fewer rows than a 1280x800 screen holds");
      return;
    }
    if (const char* file = std::getenv("VARROWICK_BENCH_FRAME_PNG")) {
      cairo_surface_write_to_png(target, file);
    }
  }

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
BENCHMARK(bm_window_frame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
