#pragma once
// Markup that cannot be rewritten: not well-formed, or refused by the XML reader or writer. The
// message carries the reader's own words and where it stopped.

#include <stdexcept>
#include <string>

namespace varrowick::livelink {

class RewriteError : public std::runtime_error {
 public:
  explicit RewriteError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace varrowick::livelink
