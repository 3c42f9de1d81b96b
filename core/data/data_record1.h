#pragma once
// A numbered, titled entry, as the list menu page shows them.

#include <cstdint>
#include <optional>
#include <string>

namespace varrowick {

struct DataRecord1 {
  std::int32_t Id = 0;
  std::optional<std::string> Title;
};

}  // namespace varrowick
