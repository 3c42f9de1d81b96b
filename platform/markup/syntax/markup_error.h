#pragma once
// Where a markup text says something, and the failure of markup that cannot be read or built: it names
// the line and column (both from 1; columns count characters) of the place at fault.

#include <stdexcept>
#include <string>

namespace platform::markup {

struct SourcePosition {
  int line = 0;
  int column = 0;

  friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

// "line 3, column 14"
std::string describe(SourcePosition position);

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
