/*
 * Words the messages of markup errors: a position in readable form, and quoted markup cut to a
 * bounded length.
 */
#include "platform/markup/syntax/markup_error.h"

namespace platform::markup {

std::string describe(SourcePosition position) {
  return "line " + std::to_string(position.line) + ", column " + std::to_string(position.column);
}

std::string excerpt(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A character starts at every byte that is no UTF-8 continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == kMostQuotedCharacters) {
      // Cuts at the start of the 81st character, so a multi-byte character is not split; a text of
      // exactly 80 comes back whole.
      return std::string(text.substr(0, i)) + "\u2026";
    }
  }
  return std::string(text);
}

MarkupError::MarkupError(const std::string& what, SourcePosition position)
    : std::runtime_error(what + " (" + describe(position) + ")"), reason_(what), position_(position) {}

}  // namespace platform::markup
