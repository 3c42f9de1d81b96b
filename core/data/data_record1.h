#pragma once
// A numbered, titled entry, as the list menu page shows them. Pages bind to its members by name.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/rtti/rtti.h"

namespace varrowick {

struct DataRecord1 : platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(DataRecord1)

 public:
  std::int32_t Id = 0;
  std::optional<std::string> Title;
};

}  // namespace varrowick
