#pragma once
// JSON text that cannot be read as the record asked for: not JSON, or a member of the wrong kind.

#include <stdexcept>
#include <string>

namespace varrowick {

class DataFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace varrowick
