#include "platform/uikit/window/text_engine.h"

#include <pango/pangocairo.h>

#include <cmath>

namespace platform::uikit::window {
namespace {

constexpr std::size_t kCacheLimit = 4096;

int pango_units(double value) {
  return static_cast<int>(std::lround(value * PANGO_SCALE));
}

bool limits_width(double width) {
  return std::isfinite(width) && width > 0.0;
}

// One key per distinct layout: every field that changes what Pango makes.
std::string key_of(const ui::TextRun& run, double width, int ellipsize, int alignment) {
  std::string key;
  key.reserve(run.text.size() + 48);
  key += std::to_string(pango_units(run.font_size));
  key += '/';
  key += std::to_string(static_cast<int>(run.attributes));
  key += run.wrap ? "/w" : "/n";
  key += std::to_string(run.max_lines);
  key += '/';
  key += limits_width(width) ? std::to_string(pango_units(width)) : "-";
  key += '/';
  key += std::to_string(ellipsize);
  key += '/';
  key += std::to_string(alignment);
  key += '|';
  key += run.text;
  return key;
}

}  // namespace

TextEngine::TextEngine()
    : font_map_(pango_cairo_font_map_new()), context_(pango_font_map_create_context(font_map_.get())) {
  // Unhinted metrics: glyph positions do not depend on the drawing scale, so one layout serves the
  // layout pass and every drawing of it, on screen and in snapshots.
  detail::FontOptionsPtr options(cairo_font_options_create());
  cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context_.get(), options.get());
  pango_cairo_context_set_resolution(context_.get(), 72.0);
}

TextEngine::~TextEngine() = default;

detail::LayoutPtr TextEngine::make_layout(const ui::TextRun& run, double width, PangoEllipsizeMode ellipsize,
                                          PangoAlignment alignment) const {
  detail::LayoutPtr layout(pango_layout_new(context_.get()));
  detail::FontPtr font(pango_font_description_new());
  pango_font_description_set_family(font.get(), kFontFamily);
  pango_font_description_set_absolute_size(font.get(), run.font_size * PANGO_SCALE);
  if (ui::has_flag(run.attributes, ui::FontAttributes::Bold)) {
    pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
  }
  if (ui::has_flag(run.attributes, ui::FontAttributes::Italic)) {
    pango_font_description_set_style(font.get(), PANGO_STYLE_ITALIC);
  }
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), run.text.data(), static_cast<int>(run.text.size()));
  if (limits_width(width) && (run.wrap || ellipsize != PANGO_ELLIPSIZE_NONE)) {
    pango_layout_set_width(layout.get(), pango_units(width));
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_ellipsize(layout.get(), ellipsize);
    pango_layout_set_alignment(layout.get(), alignment);
    if (run.wrap && run.max_lines > 0) {
      // A negative height counts lines; the last one shown ends in an ellipsis.
      pango_layout_set_height(layout.get(), -run.max_lines);
      pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
    }
  }
  if (!run.wrap && ellipsize == PANGO_ELLIPSIZE_NONE) {
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
  }
  return layout;
}

PangoLayout* TextEngine::layout(const ui::TextRun& run, double width, PangoEllipsizeMode ellipsize,
                                PangoAlignment alignment) {
  auto key = key_of(run, width, static_cast<int>(ellipsize), static_cast<int>(alignment));
  if (auto it = layouts_.find(key); it != layouts_.end()) {
    return it->second.get();
  }
  if (layouts_.size() >= kCacheLimit) {
    layouts_.clear();
  }
  return layouts_.emplace(std::move(key), make_layout(run, width, ellipsize, alignment)).first->second.get();
}

ui::Size TextEngine::measure(const ui::TextRun& run, double width_constraint) {
  const double width = run.wrap ? width_constraint : 0.0;
  auto key = key_of(run, width, 0, 0);
  auto it = sizes_.find(key);
  if (it == sizes_.end()) {
    if (sizes_.size() >= kCacheLimit) {
      sizes_.clear();
    }
    auto made = make_layout(run, width, PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_LEFT);
    PangoRectangle logical;
    pango_layout_get_extents(made.get(), nullptr, &logical);
    ui::Size size{run.text.empty() ? 0.0 : static_cast<double>(logical.width) / PANGO_SCALE,
                  static_cast<double>(logical.height) / PANGO_SCALE};
    it = sizes_.emplace(std::move(key), size).first;
  }
  auto size = it->second;
  // One line that does not fit is cut to the constraint, as the approximation does.
  if (std::isfinite(width_constraint)) {
    size.width = std::min(size.width, std::max(width_constraint, 0.0));
  }
  return size;
}

}  // namespace platform::uikit::window
