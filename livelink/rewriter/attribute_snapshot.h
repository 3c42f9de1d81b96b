#pragma once
// One attribute of the element being copied, taken before any of them is written.

#include <string>

namespace varrowick::livelink {

struct AttributeSnapshot {
  std::string prefix;
  std::string local_name;
  std::string namespace_name;
  std::string Value;
};

}  // namespace varrowick::livelink
