#pragma once
// PlainLineShaper: the width of one line of plain text (printable ASCII) shaped by Pango without a
// PangoLayout. Such a line is one run in one font, left to right, that a layout of it would make the
// same way every time: the shaper takes that run's font and analysis once per font from a layout of a
// probe text and shapes each text with them, so a width is the layout's own to the Pango unit, without
// the itemizing, line breaking and layout objects a layout costs per text.

#include <pango/pango.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/uikit/window/detail/cairo_handles.h"

namespace platform::uikit::window::detail {

// Printable ASCII (space to tilde), not empty: no line breaks, no controls, no text that needs another
// font or direction.
bool is_plain_line(std::string_view text);

struct PlainLine {
  int width = 0;   // Pango units
  int height = 0;  // Pango units
};

class PlainLineShaper {
 public:
  // Makes a layout of a probe text with every setting a measured layout of the same font gets.
  using ProbeMaker = std::function<LayoutPtr(std::string_view probe)>;

  PlainLineShaper();
  ~PlainLineShaper();
  PlainLineShaper(const PlainLineShaper&) = delete;
  PlainLineShaper& operator=(const PlainLineShaper&) = delete;

  // `text` (see is_plain_line) shaped in the font that `font_key` names, with the shaping flags a layout
  // in `context` gets; none when that font lacks a printable ASCII character (a layout would fall back to
  // another font then). `make_probe` is called only for a font not seen before.
  std::optional<PlainLine> shape(std::string_view text, std::uint64_t font_key, PangoContext* context,
                                 const ProbeMaker& make_probe);

 private:
  // What a layout makes of plain text in one font: the run of a probe with letters (Latin script) and of
  // one without (Common script); the probes' layouts are kept, as the analyses point into them.
  struct Face {
    LayoutPtr letters;
    LayoutPtr symbols;
    const PangoAnalysis* letters_run = nullptr;
    const PangoAnalysis* symbols_run = nullptr;
    int height = 0;
  };
  static std::optional<Face> face_of(const ProbeMaker& make_probe);

  struct GlyphsRelease {
    void operator()(PangoGlyphString* glyphs) const { pango_glyph_string_free(glyphs); }
  };
  std::unique_ptr<PangoGlyphString, GlyphsRelease> glyphs_;
  // None for a font that cannot shape plain text alone.
  std::unordered_map<std::uint64_t, std::optional<Face>> faces_;
};

}  // namespace platform::uikit::window::detail
