#include <gtest/gtest.h>

#include <pango/pango.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/layout_pass/layout_pass.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/views/text_views.h"
#include "platform/uikit/window/text_engine.h"

namespace platform::uikit::window::testing {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The size a layout of the run has, as the painter draws it.
ui::Size drawn_size(TextEngine& engine, const ui::TextRun& run, double width) {
  PangoRectangle logical;
  pango_layout_get_extents(engine.layout(run, width), nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE,
          static_cast<double>(logical.height) / PANGO_SCALE};
}

TEST(TextMeasuringTest, MeasuresEveryTextAsItsDrawnLayoutToThePangoUnit) {
  TextEngine engine;
  const std::vector<std::string> texts = {
      "Hex bolt M6 #0", "Flat WASHER 8mm #18", "AV To Wa Yo", "Counted: 20", "20", "#7", "(x)", "~`{|}`", " ",
      "  leading and trailing  ", "f.,;:?!", "LT'V\"y", "Search by title", "qty", "a",
      // Beyond printable ASCII: other fonts, scripts and directions, and line breaks.
      "\xC3\x89"
      "crou 8 mm",
      "na\xC3\xAFve", "\xE8\x9E\xBA\xE4\xB8\x9D", "\xD8\xB5\xD8\xA7\xD9\x85\xD9\x88\xD9\x84\xD8\xA9",
      "tab\there", "two\nlines", "one\ntwo\nthree", ""};
  const std::vector<ui::FontAttributes> looks = {ui::FontAttributes::None, ui::FontAttributes::Bold,
                                                 ui::FontAttributes::Italic,
                                                 ui::FontAttributes::Bold | ui::FontAttributes::Italic};
  for (const auto& text : texts) {
    for (double size : {12.0, 17.0, 22.5}) {
      for (auto look : looks) {
        for (bool wrap : {false, true}) {
          const ui::TextRun run{text, size, look, wrap};
          const auto measured = engine.measure(run, kUnbounded);
          const auto drawn = drawn_size(engine, run, 0);
          EXPECT_EQ(measured.width, text.empty() ? 0.0 : drawn.width) << text << " " << size << " " << wrap;
          EXPECT_EQ(measured.height, drawn.height) << text << " " << size << " " << wrap;
          // Wrapped within a width (the one it fits exactly, and two thirds of it), into any number of
          // lines or at most two.
          if (wrap && measured.width > 3) {
            for (double width : {measured.width, measured.width * 2 / 3}) {
              for (std::int32_t max_lines : {-1, 2}) {
                const ui::TextRun limited{text, size, look, wrap, max_lines};
                const auto within = engine.measure(limited, width);
                const auto drawn_within = drawn_size(engine, limited, width);
                EXPECT_EQ(within.width, std::min(drawn_within.width, width)) << text << " within " << width;
                EXPECT_EQ(within.height, drawn_within.height)
                    << text << " within " << width << " " << max_lines;
              }
            }
          }
        }
      }
    }
  }
}

// A stock row as the item list shows it: three one-line labels in a star column beside an auto column
// whose badge of fixed width holds two wrapping labels, centred, whose texts fit it.
struct Row {
  std::shared_ptr<ui::Grid> grid = std::make_shared<ui::Grid>();
  std::vector<std::shared_ptr<ui::Label>> labels;

  explicit Row(const std::string& suffix) {
    grid->add_column(ui::GridLength::Star).add_column(ui::GridLength::Auto);
    auto texts = std::make_shared<ui::StackLayout>();
    for (const char* prefix : {"Hex bolt M6 #", "Details: Shelf ", "Counted: "}) {
      auto label = add_label(*texts, prefix + suffix);
      label->set_line_break_mode(ui::LineBreakMode::NoWrap);
    }
    texts->set_vertical_options(ui::LayoutOptions::Center);
    auto badge_texts = std::make_shared<ui::StackLayout>();
    add_label(*badge_texts, suffix);
    add_label(*badge_texts, "q" + suffix)->set_font_size(12);
    auto badge = std::make_shared<ui::Frame>();
    badge->set_width_request(40);
    badge->set_padding({});
    badge->set_content(badge_texts);
    badge->set_vertical_options(ui::LayoutOptions::Center);
    auto side = std::make_shared<ui::StackLayout>();
    side->set_orientation(ui::StackOrientation::Horizontal);
    side->set_vertical_options(ui::LayoutOptions::Center);
    side->children().add(badge);
    grid->add(texts, 0, 0);
    grid->add(side, 1, 0);
  }

  std::shared_ptr<ui::Label> add_label(ui::StackLayout& stack, const std::string& text) {
    auto label = std::make_shared<ui::Label>();
    label->set_text(text);
    label->set_horizontal_text_alignment(ui::TextAlignment::Center);
    stack.children().add(label);
    labels.push_back(label);
    return label;
  }
};

class MeasurerInstalled {
 public:
  explicit MeasurerInstalled(std::shared_ptr<TextEngine> engine) {
    ui::set_text_measurer(std::make_shared<PangoTextMeasurer>(std::move(engine)));
  }
  ~MeasurerInstalled() { ui::set_text_measurer(nullptr); }
  MeasurerInstalled(const MeasurerInstalled&) = delete;
  MeasurerInstalled& operator=(const MeasurerInstalled&) = delete;
};

TEST(TextMeasuringTest, ShapesEachLabelsTextOncePerConstructionWhateverWidthsTheLayoutPassMeasuresItAt) {
  auto engine = std::make_shared<TextEngine>();
  MeasurerInstalled installed(engine);
  // Each construction has texts of its own, so that none was shaped before it.
  for (const char* suffix : {"1", "22", "333"}) {
    Row row(suffix);
    const auto before = engine->shapings();
    // Laid out as a list row (measured freely in height, then placed), then at two other widths, then as
    // first again: every label is measured within several widths and heights.
    row.grid->measure(375, kUnbounded);
    ui::lay_out(*row.grid, {375, 80});
    ui::lay_out(*row.grid, {320, 80});
    ui::lay_out(*row.grid, {500, 120});
    ui::lay_out(*row.grid, {375, 80});
    EXPECT_EQ(engine->shapings() - before, row.labels.size()) << suffix;
    for (const auto& label : row.labels) {
      EXPECT_GT(label->width(), 0.0) << label->text();
    }
  }
}

TEST(TextMeasuringTest, AWrappingTextIsShapedAgainOnlyAtAWidthItDoesNotFit) {
  TextEngine engine;
  const ui::TextRun run{"Counted items are sent when you submit them.", 17, ui::FontAttributes::None, true};
  const double natural = engine.measure(run, kUnbounded).width;
  EXPECT_EQ(engine.shapings(), 1U);
  engine.measure(run, natural + 10);
  engine.measure(run, natural);
  EXPECT_EQ(engine.shapings(), 1U);
  const auto wrapped = engine.measure(run, natural / 2);
  EXPECT_EQ(engine.shapings(), 2U);
  EXPECT_LE(wrapped.width, natural / 2);
  EXPECT_EQ(engine.measure(run, natural / 2).height, wrapped.height);
  EXPECT_EQ(engine.shapings(), 2U);
}

}  // namespace
}  // namespace platform::uikit::window::testing
