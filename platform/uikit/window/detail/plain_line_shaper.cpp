/*
 * Measures printable ASCII lines by shaping them with a run analysis taken from probe layouts.
 * shape() looks up the font key and on a miss has face_of() lay out two probes, one with letters
 * and one without, and check that each came out as a single run in the same font. The result is
 * kept per key, failures included. Calls share the cache and one glyph string without a lock, so
 * they must not overlap on one shaper.
 */
#include "platform/uikit/window/detail/plain_line_shaper.h"

#include <algorithm>
#include <string>

namespace platform::uikit::window::detail {
namespace {

constexpr char kFirstPlain = ' ';
constexpr char kLastPlain = '~';

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Every printable ASCII character, and those that are not letters: a layout that makes one run of
// each has every plain text in that run's font.
std::string probe_text(bool letters) {
  // 95 characters with letters, 43 without. The loop ends with c at 127, which still fits a signed
  // char.
  std::string probe;
  for (char c = kFirstPlain; c <= kLastPlain; ++c) {
    if (letters || !is_letter(c)) {
      probe += c;
    }
  }
  return probe;
}

// The analysis of the probe's one run, or null when its layout made more than one.
const PangoAnalysis* only_run(PangoLayout* layout, int length) {
  if (pango_layout_get_line_count(layout) != 1) {
    return nullptr;
  }
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  if (line == nullptr || line->runs == nullptr || line->runs->next != nullptr) {
    return nullptr;
  }
  const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
  // The run must span the whole probe. Lengths are in bytes, which equal characters in ASCII.
  if (run->item->offset != 0 || run->item->length != length) {
    return nullptr;
  }
  // This points into the layout, so it holds only while the layout lives and is not laid out
  // again.
  return &run->item->analysis;
}

}  // namespace

// Bytes above 127 fail whether char is signed or not: they are either negative, below the space,
// or above the tilde.
bool is_plain_line(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= kFirstPlain && c <= kLastPlain; });
}

PlainLineShaper::PlainLineShaper() : glyphs_(pango_glyph_string_new()) {}
PlainLineShaper::~PlainLineShaper() = default;

std::optional<PlainLineShaper::Face> PlainLineShaper::face_of(const ProbeMaker& make_probe) {
  Face face;
  const auto letters = probe_text(true);
  const auto symbols = probe_text(false);
  face.letters = make_probe(letters);
  face.symbols = make_probe(symbols);
  // The analyses stay valid when the Face is moved into the cache, since moving a LayoutPtr leaves
  // the layout where it is.
  face.letters_run = only_run(face.letters.get(), static_cast<int>(letters.size()));
  face.symbols_run = only_run(face.symbols.get(), static_cast<int>(symbols.size()));
  if (face.letters_run == nullptr || face.symbols_run == nullptr ||
      face.letters_run->font != face.symbols_run->font) {
    return std::nullopt;
  }
  PangoRectangle letters_extent;
  PangoRectangle symbols_extent;
  pango_layout_get_extents(face.letters.get(), nullptr, &letters_extent);
  pango_layout_get_extents(face.symbols.get(), nullptr, &symbols_extent);
  // A Face keeps a single height for both kinds of text, so probes that disagree rule the font
  // out.
  if (letters_extent.height != symbols_extent.height) {
    return std::nullopt;
  }
  face.height = letters_extent.height;
  return face;
}

std::optional<PlainLine> PlainLineShaper::shape(std::string_view text, std::uint64_t font_key,
                                                PangoContext* context, const ProbeMaker& make_probe) {
  auto found = faces_.find(font_key);
  if (found == faces_.end()) {
    // An empty result is stored as well, so a font that failed is not probed again.
    found = faces_.emplace(font_key, face_of(make_probe)).first;
  }
  if (!found->second) {
    return std::nullopt;
  }
  const Face& face = *found->second;
  // A layout treats text without letters as another script, so "12:30" takes the symbols run and
  // "Room 5" the letters run.
  const bool letters = std::any_of(text.begin(), text.end(), is_letter);
  const PangoAnalysis* analysis = letters ? face.letters_run : face.symbols_run;
  // The flags a layout shapes with.
  const auto flags = pango_context_get_round_glyph_positions(context) != FALSE ? PANGO_SHAPE_ROUND_POSITIONS
                                                                               : PANGO_SHAPE_NONE;
  const int length = static_cast<int>(text.size());
  // The text is passed twice, as the piece to shape and as the paragraph around it; here they are
  // the same. The glyph string is overwritten on each call, so the width is read straight after.
  pango_shape_with_flags(text.data(), length, text.data(), length, analysis, glyphs_.get(), flags);
  return PlainLine{pango_glyph_string_get_width(glyphs_.get()), face.height};
}

}  // namespace platform::uikit::window::detail
