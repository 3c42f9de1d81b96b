#pragma once
// Where a markup text says something, and the failure of markup that cannot be read or built: it names
// the line and column (both from 1; columns count characters) of the place at fault.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::markup {

struct SourcePosition {
  int line = 0;
  int column = 0;

  friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

// "line 3, column 14"
std::string describe(SourcePosition position);

// What a message quotes of markup at most, in characters: markup may hold texts of megabytes, and a
// message (an alert, a log line) must stay short whatever it quotes.
inline constexpr std::size_t kMostQuotedCharacters = 80;

// A text from markup as a message quotes it: whole when it has at most kMostQuotedCharacters
// characters, else its first kMostQuotedCharacters characters and "…". Every message built from
// markup quotes through this.
std::string excerpt(std::string_view text);

class MarkupError : public std::runtime_error {
 public:
  // The message reads "<what> (line L, column C)".
  MarkupError(const std::string& what, SourcePosition position);

  SourcePosition position() const { return position_; }
  int line() const { return position_.line; }
  int column() const { return position_.column; }
  // The message without the position.
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
  SourcePosition position_;
};

}  // namespace platform::markup
