#pragma once
// A failure of the stock server's database: it cannot be opened, or a statement failed.

#include <stdexcept>

namespace varrowick::server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace varrowick::server
