#pragma once
// TextEngine: shapes text with Pango in one font family and fixed font options. The layout pass measures
// with it and the painter draws layouts it makes with the same settings, so what is laid out is what is
// drawn. Each text is shaped once for measuring: its size is kept for the next measuring of the same
// text in the same font, at any width it fits.

#include <pango/pango.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/views/text_measurer.h"
#include "platform/uikit/window/detail/cairo_handles.h"
#include "platform/uikit/window/detail/plain_line_shaper.h"

namespace platform::uikit::window {

class TextEngine {
 public:
  // The family every text is set in; fonts-dejavu-core installs it.
  static constexpr const char* kFontFamily = "DejaVu Sans";

  TextEngine();
  ~TextEngine();
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  // The run laid out within `width` (infinite or not above 0: no limit), cut with an ellipsis where
  // `ellipsize` says and its lines aligned within the width; the engine keeps it for the next call with
  // the same arguments. Valid until the next call.
  PangoLayout* layout(const ui::TextRun& run, double width,
                      PangoEllipsizeMode ellipsize = PANGO_ELLIPSIZE_NONE,
                      PangoAlignment alignment = PANGO_ALIGN_LEFT);
  // The size the run needs within the width constraint (see ui::TextMeasurer).
  ui::Size measure(const ui::TextRun& run, double width_constraint);
  // How many times measuring shaped a text: once per text and font, and once more per width that a
  // wrapping text does not fit.
  std::uint64_t shapings() const { return shapings_; }

 private:
  // A measured text: its size in Pango units.
  struct Measured {
    int width = 0;
    int height = 0;
  };
  // Its text as measured: in one font, unwrapped (`width` below 0) or wrapped within `width` Pango units
  // into at most `max_lines`.
  struct MeasuredKey {
    std::string text;
    int font_size = 0;
    int attributes = 0;
    bool wrap = false;
    int max_lines = -1;
    int width = -1;
    bool operator==(const MeasuredKey&) const = default;
  };
  struct MeasuredKeyHash {
    std::size_t operator()(const MeasuredKey& key) const;
  };

  detail::LayoutPtr make_layout(const ui::TextRun& run, double width, PangoEllipsizeMode ellipsize,
                                PangoAlignment alignment) const;
  // The run shaped within `width` (not above 0: unwrapped), from what was kept or shaped now.
  const Measured& measured(const ui::TextRun& run, double width);

  std::unique_ptr<PangoFontMap, detail::ObjectRelease> font_map_;
  std::unique_ptr<PangoContext, detail::ObjectRelease> context_;
  // Bounded caches: cleared whole when full (a frame's texts are far fewer).
  std::unordered_map<std::string, detail::LayoutPtr> layouts_;
  std::unordered_map<MeasuredKey, Measured, MeasuredKeyHash> sizes_;
  MeasuredKey wanted_;
  detail::PlainLineShaper plain_;
  std::uint64_t shapings_ = 0;
};

// The layout pass's measurer over a text engine (main thread only, as the layout pass).
class PangoTextMeasurer final : public ui::TextMeasurer {
 public:
  explicit PangoTextMeasurer(std::shared_ptr<TextEngine> engine) : engine_(std::move(engine)) {}
  ui::Size measure(const ui::TextRun& run, double width_constraint) const override {
    return engine_->measure(run, width_constraint);
  }

 private:
  std::shared_ptr<TextEngine> engine_;
};

}  // namespace platform::uikit::window
