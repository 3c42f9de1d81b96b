#pragma once
// Finds where each start tag and each of its attributes begins in a markup text, and holds the text to
// the limits of markup_limits.h while doing so. It runs before the XML parser: on a well-formed text it
// finds exactly the parser's start tags (the parser then tells what the markup says, this tells where);
// on a text that is not, the parser stops at the first fault, and nothing after it matters.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/markup/syntax/markup_error.h"

namespace platform::markup::detail {

struct ScannedTag {
  SourcePosition position;                                         // the '<'
  std::vector<std::pair<std::string, SourcePosition>> attributes;  // qualified name, its position
  SourcePosition content;                                          // just after the '>' that closes it
  int declarations = 0;                                            // its namespace declarations
  bool empty = false;                                              // closed by "/>"
};

struct ScannedMarkup {
  std::vector<ScannedTag> tags;  // in document order
  // Where a document type declaration starts, when there is one.
  std::optional<SourcePosition> document_type;
};

// The start tags in document order (comments, CDATA sections, processing instructions, the document
// type declaration and end tags skipped). MarkupError when the text goes over a limit.
ScannedMarkup scan_markup(std::string_view text);

}  // namespace platform::markup::detail
