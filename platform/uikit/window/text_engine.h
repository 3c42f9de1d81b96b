#pragma once
// TextEngine: shapes text with Pango in one font family and fixed font options. The layout pass measures
// with it and the painter draws the very layouts it measured, so what is laid out is what is drawn.

#include <pango/pango.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/ui/views/text_measurer.h"
#include "platform/uikit/window/detail/cairo_handles.h"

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

 private:
  detail::LayoutPtr make_layout(const ui::TextRun& run, double width, PangoEllipsizeMode ellipsize,
                                PangoAlignment alignment) const;

  std::unique_ptr<PangoFontMap, detail::ObjectRelease> font_map_;
  std::unique_ptr<PangoContext, detail::ObjectRelease> context_;
  // Bounded caches: cleared whole when full (a frame's texts are far fewer).
  std::unordered_map<std::string, detail::LayoutPtr> layouts_;
  std::unordered_map<std::string, ui::Size> sizes_;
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
