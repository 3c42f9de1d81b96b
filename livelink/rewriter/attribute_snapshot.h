#pragma once
// One attribute of the element being copied, taken before any of them is written.

#include <string>

namespace varrowick::livelink {

struct AttributeSnapshot {
  std::string Prefix;
  std::string LocalName;
  std::string NamespaceName;
  std::string Value;
};

}  // namespace varrowick::livelink
