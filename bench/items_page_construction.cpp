// One construction of the item list page with 20 rows built, bound and laid out, its text measured by
// Pango as the window head measures it, for counting its instructions:
//   valgrind --tool=callgrind --toggle-collect='*measured_construction*'
//   build/bench/bench/items_page_construction
// A first construction over records with other titles, details and counts warms up (types resolved,
// resources looked up once, fonts loaded) without leaving the measured page's texts in any cache.
//
// The screen is 375 wide, as a phone's, and tall enough (1700) that the list shows all 20 rows, so that
// it makes a cell for every row; at a phone's height (667) it would make only the ten or so in view.
// The program fails unless the list made 20 cells.
//
// Baselines: the same page in Qt Quick 6.4 (20 delegates built from the same records, their text
// shaped by Qt) is a given figure of 13.4 M instructions, not measured here; the goal is half of it,
// 6.7 M. And the text shaping alone, `plain_shaping`: a competent loop that lays out each text of the
// 20 rows once with Pango (one layout per font, its text set and its size read), warmed up the same way
// and counted the same way:
//   valgrind --tool=callgrind --toggle-collect='*plain_shaping*' build/bench/bench/items_page_construction

#include <pango/pangocairo.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/items_page_setup.h"
#include "items/pages/items_page.h"
#include "platform/ui/layout_pass/layout_pass.h"
#include "platform/uikit/window/text_engine.h"

namespace varrowick::bench {

namespace ui = platform::ui;
namespace window = platform::uikit::window;

constexpr std::int64_t kRows = 20;
constexpr ui::Size kScreen{375, 1700};

std::shared_ptr<ItemsPage> construct(const ItemListPtr& records) {
  auto page = std::make_shared<ItemsPage>();
  page->view_model()->SetItems(std::make_shared<ItemCollection>(*records));
  ui::lay_out(*page, kScreen);
  return page;
}

__attribute__((noipa)) std::shared_ptr<ItemsPage> warm_up_construction(const ItemListPtr& records) {
  return construct(records);
}

__attribute__((noipa)) std::shared_ptr<ItemsPage> measured_construction(const ItemListPtr& records) {
  return construct(records);
}

// The baseline's texts: those a row shows, each with the font size its label has.
struct Shown {
  std::string text;
  std::size_t font;
};
constexpr std::array<double, 4> kFontSizes{17, 14, 12, 17};

std::vector<Shown> texts_of(const ItemList& records) {
  std::vector<Shown> texts;
  for (const auto& record : records) {
    const auto quantity = std::to_string(static_cast<std::int64_t>(record->Quantity.value_or(0)));
    texts.push_back({record->Title.value_or(""), 0});
    texts.push_back({"Details: " + record->Details.value_or(""), 1});
    texts.push_back({"Counted: " + quantity, 1});
    texts.push_back({quantity, 3});
    texts.push_back({"qty", 2});
  }
  return texts;
}

// One layout per font, with the window head's font options, that the loop sets each text into.
class PlainShaper {
 public:
  PlainShaper() : font_map_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(font_map_)) {
    auto* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
    pango_cairo_context_set_resolution(context_, 72.0);
    for (std::size_t i = 0; i < kFontSizes.size(); ++i) {
      layouts_[i] = pango_layout_new(context_);
      auto* font = pango_font_description_new();
      pango_font_description_set_family(font, window::TextEngine::kFontFamily);
      pango_font_description_set_absolute_size(font, kFontSizes[i] * PANGO_SCALE);
      pango_layout_set_font_description(layouts_[i], font);
      pango_font_description_free(font);
    }
  }
  ~PlainShaper() {
    for (auto* layout : layouts_) {
      g_object_unref(layout);
    }
    g_object_unref(context_);
    g_object_unref(font_map_);
  }
  PlainShaper(const PlainShaper&) = delete;
  PlainShaper& operator=(const PlainShaper&) = delete;

  std::int64_t shape(const Shown& shown) {
    auto* layout = layouts_[shown.font];
    pango_layout_set_text(layout, shown.text.data(), static_cast<int>(shown.text.size()));
    int width = 0;
    int height = 0;
    pango_layout_get_size(layout, &width, &height);
    return width + height;
  }

 private:
  PangoFontMap* font_map_;
  PangoContext* context_;
  std::array<PangoLayout*, kFontSizes.size()> layouts_{};
};

std::int64_t shape_all(PlainShaper& shaper, const std::vector<Shown>& texts) {
  std::int64_t sum = 0;
  for (const auto& shown : texts) {
    sum += shaper.shape(shown);
  }
  return sum;
}

__attribute__((noipa)) std::int64_t warm_up_shaping(PlainShaper& shaper, const std::vector<Shown>& texts) {
  return shape_all(shaper, texts);
}

__attribute__((noipa)) std::int64_t plain_shaping(PlainShaper& shaper, const std::vector<Shown>& texts) {
  return shape_all(shaper, texts);
}

}  // namespace varrowick::bench

int main() {
  using namespace varrowick::bench;
  BenchApp::get();
  auto engine = std::make_shared<window::TextEngine>();
  ui::set_text_measurer(std::make_shared<window::PangoTextMeasurer>(engine));
  const auto warm_records = make_records(kRows, kRows);
  const auto records = make_records(kRows);
  auto warm = warm_up_construction(warm_records);
  auto measured = measured_construction(records);
  ui::set_text_measurer(nullptr);

  PlainShaper shaper;
  const auto warm_sum = warm_up_shaping(shaper, texts_of(*warm_records));
  const auto sum = plain_shaping(shaper, texts_of(*records));
  return measured->ItemList->cells().size() == kRows && warm_sum > 0 && sum > 0 ? 0 : 1;
}
