/*
 * Walks raw markup once, front to back, and records each start tag with its positions, attribute
 * names and count of namespace declarations. scan_markup drives the Cursor, skips comments, CDATA
 * and other non-element parts, and keeps a stack of declaration counts for the open elements.
 * Limits are enforced during the walk, so an oversized document stops at the first excess. The
 * scan does not judge whether the markup is well formed; end tags, for instance, are not matched
 * by name.
 */
#include "platform/markup/syntax/detail/tag_scanner.h"

#include "platform/markup/syntax/markup_limits.h"

namespace platform::markup::detail {
namespace {

constexpr std::string_view kDocumentType = "<!DOCTYPE";

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Walks the text byte by byte and keeps the line and column of the current byte; a column counts
// characters, so the continuation bytes of a UTF-8 sequence do not move it.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool done() const { return offset_ >= text_.size(); }
  // The null byte at the end lets callers compare without a bounds check; loops still test done().
  char peek() const { return done() ? '\0' : text_[offset_]; }
  // advance() never moves offset_ beyond the size, so substr cannot throw here.
  bool starts_with(std::string_view prefix) const { return text_.substr(offset_).starts_with(prefix); }
  SourcePosition position() const { return {line_, column_}; }

  void advance() {
    if (done()) {
      return;
    }
    char c = text_[offset_++];
    // UTF-8 continuation bytes have the form 10xxxxxx. For "é" (C3 A9), C3 moves the column and A9
    // does not. '\r' is not counted either, so CRLF and LF texts report the same positions.
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\r') {
      ++column_;
    }
  }
  void advance(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      advance();
    }
  }
  // Moves past the next occurrence of `end` (or to the end of the text).
  void skip_past(std::string_view end) {
    while (!done() && !starts_with(end)) {
      advance();
    }
    // Does nothing when `end` was not found, as the cursor is then at the end of the text.
    advance(end.size());
  }
  // Moves past a quoted text that starts here.
  void skip_quoted() {
    const char quote = peek();
    advance();
    while (!done() && peek() != quote) {
      advance();
    }
    advance();
  }
  void skip_blanks() {
    while (!done() && is_blank(peek())) {
      advance();
    }
  }
  std::string read_name() {
    std::string name;
    // Stops in front of the delimiter without consuming it, and may return an empty name.
    while (!done() && !is_blank(peek()) && peek() != '=' && peek() != '>' && peek() != '/') {
      name += peek();
      advance();
    }
    return name;
  }

 private:
  std::string_view text_;
  std::size_t offset_ = 0;
  int line_ = 1;
  int column_ = 1;
};

bool is_namespace_declaration(std::string_view name) {
  return name == "xmlns" || name.starts_with("xmlns:");
}

// `in_scope` counts the namespace declarations of the elements around the tag.
ScannedTag scan_tag(Cursor& cursor, int in_scope) {
  ScannedTag tag;
  tag.position = cursor.position();
  cursor.advance();  // '<'
  cursor.read_name();
  // Each turn that reads an attribute consumes at least one byte, even for a stray '=' with no
  // name, so the loop ends on malformed text too.
  for (;;) {
    cursor.skip_blanks();
    if (cursor.done()) {
      break;
    }
    if (cursor.peek() == '>') {
      cursor.advance();
      break;
    }
    if (cursor.peek() == '/') {
      cursor.advance(2);  // "/>"
      tag.empty = true;
      break;
    }
    SourcePosition at = cursor.position();
    // Tested before the next attribute is read, so exactly kMostAttributes are accepted.
    if (tag.attributes.size() == static_cast<std::size_t>(kMostAttributes)) {
      throw MarkupError("an element has more than " + std::to_string(kMostAttributes) + " attributes", at);
    }
    std::string name = cursor.read_name();
    // The count grows only for declarations, because && skips the right side otherwise. With 5 in
    // scope, the tag's second declaration is tested as 5 + 2.
    if (is_namespace_declaration(name) && in_scope + ++tag.declarations > kMostNamespacesInScope) {
      throw MarkupError("more than " + std::to_string(kMostNamespacesInScope) +
                            " namespace declarations are in force at an element",
                        at);
    }
    cursor.skip_blanks();
    cursor.advance();  // '='
    cursor.skip_blanks();
    cursor.skip_quoted();
    tag.attributes.emplace_back(std::move(name), at);
  }
  tag.content = cursor.position();
  return tag;
}

// A document type declaration: quoted texts and the internal subset may hold '>'.
void skip_document_type(Cursor& cursor) {
  cursor.advance(kDocumentType.size());
  bool in_subset = false;
  while (!cursor.done()) {
    const char c = cursor.peek();
    if (c == '"' || c == '\'') {
      cursor.skip_quoted();
    } else if (in_subset && cursor.starts_with("<!--")) {
      cursor.skip_past("-->");
    } else if (in_subset && cursor.starts_with("<?")) {
      cursor.skip_past("?>");
    } else if (c == '[' || c == ']') {
      // One flag is enough since brackets are not treated as nesting: '[' opens the subset and the
      // next ']' outside quotes, comments and processing instructions closes it.
      in_subset = c == '[';
      cursor.advance();
    } else if (c == '>' && !in_subset) {
      cursor.advance();
      return;
    } else {
      cursor.advance();
    }
  }
}

}  // namespace

ScannedMarkup scan_markup(std::string_view text) {
  ScannedMarkup scanned;
  Cursor cursor(text);
  // The namespace declarations of each open element, and their sum.
  std::vector<int> open;
  int in_scope = 0;
  while (!cursor.done()) {
    if (cursor.peek() != '<') {
      cursor.advance();
    } else if (cursor.starts_with("<!--")) {
      cursor.skip_past("-->");
    } else if (cursor.starts_with("<![CDATA[")) {
      cursor.skip_past("]]>");
    } else if (cursor.starts_with("<?")) {
      cursor.skip_past("?>");
    } else if (cursor.starts_with(kDocumentType)) {
      // Keeps the position of the first declaration only; the scan goes on after it.
      if (!scanned.document_type) {
        scanned.document_type = cursor.position();
      }
      skip_document_type(cursor);
    } else if (cursor.starts_with("</")) {
      cursor.skip_past(">");
      // A surplus end tag is ignored, so the sum cannot fall below zero.
      if (!open.empty()) {
        in_scope -= open.back();
        open.pop_back();
      }
    } else if (cursor.starts_with("<!")) {
      // Must come after the tests for comments, CDATA and the document type, which also begin with
      // "<!" but may contain '>'.
      cursor.skip_past(">");
    } else {
      if (scanned.tags.size() == static_cast<std::size_t>(kMostElements)) {
        throw MarkupError("the markup has more than " + std::to_string(kMostElements) + " elements",
                          cursor.position());
      }
      const ScannedTag& tag = scanned.tags.emplace_back(scan_tag(cursor, in_scope));
      // An empty tag has no end tag to undo it, so its declarations count within the tag but are
      // not added to the scope of what follows.
      if (!tag.empty) {
        open.push_back(tag.declarations);
        in_scope += tag.declarations;
      }
    }
  }
  return scanned;
}

}  // namespace platform::markup::detail

namespace platform::markup {

void check_markup_limits(std::string_view text) {
  // The cheap size test, in bytes, comes before the walk over the text.
  if (text.size() > kMostMarkupBytes) {
    throw MarkupError("the markup is longer than " + std::to_string(kMostMarkupBytes) + " bytes", {1, 1});
  }
  // The scan is run only for the errors it throws; its result is dropped.
  detail::scan_markup(text);
}

}  // namespace platform::markup
