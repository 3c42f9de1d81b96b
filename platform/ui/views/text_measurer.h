#pragma once
// How the layout pass measures text. The default approximates from the font size alone, the same on
// every machine and without fonts; a head that draws text installs its own measurer, so that what it
// lays out is what it draws.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/ui/values/font.h"
#include "platform/ui/values/geometry.h"

namespace platform::ui {

// A run of text as a view shows it.
struct TextRun {
  std::string_view text;
  double font_size = 17.0;
  FontAttributes attributes = FontAttributes::None;
  // Wrapped into lines no wider than the width constraint, else one line.
  bool wrap = false;
  // At most this many lines (-1: no limit).
  std::int32_t max_lines = -1;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // The size the run needs within the width constraint (which may be infinite). An empty text is one
  // line high and no wide.
  virtual Size measure(const TextRun& run, double width_constraint) const = 0;
};

// The approximation: an average character width and line height, both fractions of the font size.
class ApproximateTextMeasurer final : public TextMeasurer {
 public:
  Size measure(const TextRun& run, double width_constraint) const override;
};

// The measurer the layout pass uses. Set it on the main thread before laying out; null restores the
// approximation.
const TextMeasurer& text_measurer();
void set_text_measurer(std::shared_ptr<const TextMeasurer> measurer);
// Changes whenever the measurer does: sizes measured before are stale.
std::uint64_t text_measurer_generation();

}  // namespace platform::ui
