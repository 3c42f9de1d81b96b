#pragma once
// Finds where each start tag and each of its attributes begins in a markup text that the XML reader has
// already accepted as well-formed: the reader tells what the markup says, this tells where.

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
};

// The start tags in document order (comments, CDATA sections, processing instructions and end tags
// skipped).
std::vector<ScannedTag> scan_start_tags(std::string_view text);

}  // namespace platform::markup::detail
