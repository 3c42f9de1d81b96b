#include "platform/uikit/window/text_engine.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace platform::uikit::window {
namespace {

constexpr std::size_t kCacheLimit = 4096;

int pango_units(double value) {
  return static_cast<int>(std::lround(value * PANGO_SCALE));
}

bool limits_width(double width) {
  return std::isfinite(width) && width > 0.0;
}

// One key per font a run is set in, with the paragraph mode its layouts get.
std::uint64_t font_key(const ui::TextRun& run) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pango_units(run.font_size))) << 16U) |
         (static_cast<std::uint64_t>(run.attributes) << 1U) | (run.wrap ? 1U : 0U);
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

const TextEngine::Measured& TextEngine::measured(const ui::TextRun& run, double width) {
  const bool wrapped = limits_width(width);
  // The key is made in place, in a buffer kept for it: a text found takes no allocation.
  wanted_.text.assign(run.text);
  wanted_.font_size = pango_units(run.font_size);
  wanted_.attributes = static_cast<int>(run.attributes);
  wanted_.wrap = run.wrap;
  wanted_.max_lines = wrapped ? run.max_lines : -1;
  wanted_.width = wrapped ? pango_units(width) : -1;
  if (auto it = sizes_.find(wanted_); it != sizes_.end()) {
    return it->second;
  }
  if (sizes_.size() >= kCacheLimit) {
    sizes_.clear();
  }
  ++shapings_;
  std::optional<detail::PlainLine> plain;
  if (!wrapped && detail::is_plain_line(run.text)) {
    plain = plain_.shape(run.text, font_key(run), context_.get(), [&](std::string_view probe) {
      ui::TextRun probe_run = run;
      probe_run.text = probe;
      return make_layout(probe_run, 0.0, PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_LEFT);
    });
  }
  Measured made;
  if (plain) {
    made = {plain->width, plain->height};
  } else {
    auto layout = make_layout(run, wrapped ? width : 0.0, PANGO_ELLIPSIZE_NONE, PANGO_ALIGN_LEFT);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    made = {run.text.empty() ? 0 : logical.width, logical.height};
  }
  return sizes_.emplace(wanted_, made).first->second;
}

ui::Size TextEngine::measure(const ui::TextRun& run, double width_constraint) {
  // The text as it is first: a wrapping text whose lines fit the width is laid out just so (a limit of
  // lines counts per paragraph, and a paragraph that fits is one line), and needs no shaping at that
  // width.
  Measured size = measured(run, 0.0);
  if (run.wrap && limits_width(width_constraint) && size.width > pango_units(width_constraint)) {
    size = measured(run, width_constraint);
  }
  ui::Size measured_size{static_cast<double>(size.width) / PANGO_SCALE,
                         static_cast<double>(size.height) / PANGO_SCALE};
  // One line that does not fit is cut to the constraint, as the approximation does.
  if (std::isfinite(width_constraint)) {
    measured_size.width = std::min(measured_size.width, std::max(width_constraint, 0.0));
  }
  return measured_size;
}

std::size_t TextEngine::MeasuredKeyHash::operator()(const MeasuredKey& key) const {
  std::size_t hash = std::hash<std::string>{}(key.text);
  for (int field : {key.font_size, key.attributes, key.wrap ? 1 : 0, key.max_lines, key.width}) {
    hash ^= std::hash<int>{}(field) + 0x9e3779b97f4a7c15U + (hash << 6U) + (hash >> 2U);
  }
  return hash;
}

}  // namespace platform::uikit::window
