#include "platform/markup/syntax/markup_error.h"

namespace platform::markup {

std::string describe(SourcePosition position) {
  return "line " + std::to_string(position.line) + ", column " + std::to_string(position.column);
}

MarkupError::MarkupError(const std::string& what, SourcePosition position)
    : std::runtime_error(what + " (" + describe(position) + ")"), reason_(what), position_(position) {}

}  // namespace platform::markup
