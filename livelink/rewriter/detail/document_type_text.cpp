#include "livelink/rewriter/detail/document_type_text.h"

namespace varrowick::livelink::detail {
namespace {

constexpr std::string_view kDocumentType = "<!DOCTYPE";

// The offset just past the next `end` from `from`, or the end of the text.
std::size_t past(std::string_view text, std::size_t from, std::string_view end) {
  const std::size_t at = text.find(end, from);
  return at == std::string_view::npos ? text.size() : at + end.size();
}

// The offset just past the declaration that starts at `start`.
std::size_t end_of_declaration(std::string_view text, std::size_t start) {
  bool in_subset = false;
  for (std::size_t at = start + kDocumentType.size(); at < text.size();) {
    const std::string_view rest = text.substr(at);
    const char c = text[at];
    if (c == '"' || c == '\'') {
      at = past(text, at + 1, std::string_view(&c, 1));
    } else if (in_subset && rest.starts_with("<!--")) {
      at = past(text, at, "-->");
    } else if (in_subset && rest.starts_with("<?")) {
      at = past(text, at, "?>");
    } else if (c == '[' || c == ']') {
      in_subset = c == '[';
      ++at;
    } else if (c == '>' && !in_subset) {
      return at + 1;
    } else {
      ++at;
    }
  }
  return text.size();
}

}  // namespace

std::string_view written_document_type(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("<!--")) {
      at = past(text, at, "-->");
    } else if (rest.starts_with("<?")) {
      at = past(text, at, "?>");
    } else if (rest.starts_with(kDocumentType)) {
      return text.substr(at, end_of_declaration(text, at) - at);
    } else if (rest.starts_with("<")) {
      return {};  // the root element: no declaration comes after it
    } else {
      ++at;
    }
  }
  return {};
}

}  // namespace varrowick::livelink::detail
