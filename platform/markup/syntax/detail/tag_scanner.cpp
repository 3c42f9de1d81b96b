#include "platform/markup/syntax/tag_scanner.h"

namespace platform::markup::detail {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Walks the text byte by byte and keeps the line and column of the current byte; a column counts
// characters, so the continuation bytes of a UTF-8 sequence do not move it.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool done() const { return offset_ >= text_.size(); }
  char peek(std::size_t ahead = 0) const {
    return offset_ + ahead < text_.size() ? text_[offset_ + ahead] : '\0';
  }
  bool starts_with(std::string_view prefix) const { return text_.substr(offset_).starts_with(prefix); }
  SourcePosition position() const { return {line_, column_}; }

  void advance() {
    if (done()) {
      return;
    }
    char c = text_[offset_++];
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
    advance(end.size());
  }
  void skip_blanks() {
    while (!done() && is_blank(peek())) {
      advance();
    }
  }
  std::string read_name() {
    std::string name;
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

ScannedTag scan_tag(Cursor& cursor) {
  ScannedTag tag;
  tag.position = cursor.position();
  cursor.advance();  // '<'
  cursor.read_name();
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
      break;
    }
    SourcePosition at = cursor.position();
    std::string name = cursor.read_name();
    cursor.skip_blanks();
    cursor.advance();  // '='
    cursor.skip_blanks();
    char quote = cursor.peek();
    cursor.advance();
    while (!cursor.done() && cursor.peek() != quote) {
      cursor.advance();
    }
    cursor.advance();
    tag.attributes.emplace_back(std::move(name), at);
  }
  tag.content = cursor.position();
  return tag;
}

}  // namespace

std::vector<ScannedTag> scan_start_tags(std::string_view text) {
  std::vector<ScannedTag> tags;
  Cursor cursor(text);
  while (!cursor.done()) {
    if (cursor.peek() != '<') {
      cursor.advance();
    } else if (cursor.starts_with("<!--")) {
      cursor.skip_past("-->");
    } else if (cursor.starts_with("<![CDATA[")) {
      cursor.skip_past("]]>");
    } else if (cursor.starts_with("<?")) {
      cursor.skip_past("?>");
    } else if (cursor.starts_with("<!") || cursor.starts_with("</")) {
      cursor.skip_past(">");
    } else {
      tags.push_back(scan_tag(cursor));
    }
  }
  return tags;
}

}  // namespace platform::markup::detail
