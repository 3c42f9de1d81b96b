/*
 * Decides whether an attribute value is plain text or a markup extension, and parses an extension
 * into a tree by recursive descent. An extension reads its arguments one by one, and an argument
 * value that opens with a brace leads back to the extension parser. All steps share one offset,
 * and each leaves it just after what it has read. Errors and nested extensions carry the position
 * given for the whole value, not a place inside it.
 */
#include "platform/markup/syntax/extension_syntax.h"

#include <cctype>

#include "platform/markup/syntax/markup_limits.h"

namespace platform::markup {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && is_blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

class ExtensionParser {
 public:
  ExtensionParser(std::string_view text, SourcePosition position) : text_(text), position_(position) {}

  std::shared_ptr<const ExtensionSyntax> parse_whole() {
    auto extension = parse_extension();
    skip_blanks();
    if (offset_ != text_.size()) {
      fail("unexpected text after the closing '}'");
    }
    return extension;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw MarkupError("the markup extension '" + excerpt(text_) + "' cannot be read: " + why, position_);
  }

  bool done() const { return offset_ >= text_.size(); }
  // Gives '\0' at the end of the text, so callers can compare with a delimiter without testing for
  // the end first.
  char peek() const { return done() ? '\0' : text_[offset_]; }
  void skip_blanks() {
    while (!done() && is_blank(peek())) {
      ++offset_;
    }
  }

  std::shared_ptr<const ExtensionSyntax> parse_extension() {
    skip_blanks();
    if (peek() != '{') {
      fail("expected '{'");
    }
    // Tested before the count goes up, so 32 open extensions pass and the 33rd is refused. This
    // bounds the recursion, and so the stack, that a text can ask for.
    if (depth_ == kMostNestedExtensions) {
      fail("extensions nest more than " + std::to_string(kMostNestedExtensions) + " deep");
    }
    ++depth_;
    ++offset_;
    auto extension = std::make_shared<ExtensionSyntax>();
    extension->position = position_;
    skip_blanks();
    std::size_t start = offset_;
    while (!done() && !is_blank(peek()) && peek() != '}' && peek() != ',') {
      ++offset_;
    }
    extension->type_name = std::string(text_.substr(start, offset_ - start));
    if (extension->type_name.empty()) {
      fail("the extension names no type");
    }
    skip_blanks();
    while (peek() != '}') {
      // At the end of the text peek() is not '}', so without this test the loop would go on to
      // read an argument from nothing.
      if (done()) {
        fail("the closing '}' is missing");
      }
      parse_argument(*extension);
      skip_blanks();
      if (peek() == ',') {
        ++offset_;
      } else if (peek() != '}') {
        fail("expected ',' or '}'");
      }
    }
    ++offset_;
    --depth_;
    return extension;
  }

  // Reads ahead over a possible name and goes back if no '=' follows. In "{Binding Title,
  // Mode=OneWay}", "Title" is followed by a comma and becomes positional; "Mode" becomes a name.
  void parse_argument(ExtensionSyntax& extension) {
    skip_blanks();
    // A name followed by '=' makes a named argument.
    std::size_t start = offset_;
    while (!done() && (std::isalnum(static_cast<unsigned char>(peek())) || peek() == '_' || peek() == '.' ||
                       peek() == ':')) {
      ++offset_;
    }
    std::string_view name = text_.substr(start, offset_ - start);
    skip_blanks();
    if (!name.empty() && peek() == '=') {
      ++offset_;
      extension.named.emplace_back(std::string(name), parse_value());
      return;
    }
    offset_ = start;
    if (!extension.named.empty()) {
      fail("a positional argument follows a named one");
    }
    extension.positional.push_back(parse_value());
  }

  ExtensionArgument parse_value() {
    skip_blanks();
    ExtensionArgument argument;
    if (peek() == '{') {
      argument.nested = parse_extension();
      return argument;
    }
    if (peek() == '\'' || peek() == '"') {
      char quote = peek();
      ++offset_;
      while (!done() && peek() != quote) {
        // A backslash makes the next character literal, so 'it\'s' gives it's. Commas and braces
        // need no escape inside quotes.
        if (peek() == '\\' && offset_ + 1 < text_.size()) {
          ++offset_;
        }
        argument.text += peek();
        ++offset_;
      }
      if (done()) {
        fail("a quoted argument is not closed");
      }
      ++offset_;
      return argument;
    }
    std::size_t start = offset_;
    int depth = 0;
    // Counting braces keeps a format whole: in "StringFormat=Up {0,5}}" the comma and the first
    // '}' lie inside a brace, and the last '}', met at depth 0, ends the value "Up {0,5}".
    while (!done() && (depth > 0 || (peek() != ',' && peek() != '}'))) {
      if (peek() == '{') {
        ++depth;
      } else if (peek() == '}') {
        --depth;
      }
      ++offset_;
    }
    argument.text = std::string(trim(text_.substr(start, offset_ - start)));
    return argument;
  }

  std::string_view text_;
  SourcePosition position_;
  std::size_t offset_ = 0;
  int depth_ = 0;  // extensions open at the offset
};

}  // namespace

AttributeValue parse_attribute_value(std::string_view value, SourcePosition position) {
  AttributeValue result;
  // Must come before the extension test, which "{}" would also pass. The escape counts only at the
  // very start: after a leading blank, "{}" goes to the parser and fails for want of a type name.
  if (value.starts_with("{}")) {
    result.text = std::string(value.substr(2));
  } else if (trim(value).starts_with("{")) {
    result.extension = ExtensionParser(trim(value), position).parse_whole();
  } else {
    // Plain text keeps its outer blanks; only an extension is trimmed.
    result.text = std::string(value);
  }
  return result;
}

}  // namespace platform::markup
