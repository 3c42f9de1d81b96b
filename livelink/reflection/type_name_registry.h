#pragma once
// A fixed set of eleven types, the core module's own (text, flag, whole and floating-point numbers, object,
// type, array, sequence, module and application domain), with look-ups by type and by full name.

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtti/rtti.h"

namespace varrowick::livelink {

class TypeNameRegistry {
 public:
  // The set, in the order its types were added.
  static const std::vector<const platform::rtti::Type*>& Types();
  // The full names of the set, built on the first call; later calls give the same array.
  static const std::vector<std::string>& TypeNames();
  // Whether the set holds the type; a nullable value type counts as its underlying type.
  static bool Contains(const platform::rtti::Type& type);
  // The first type of the set with the full name, or none.
  static const platform::rtti::Type* FindByName(std::string_view full_name);
};

}  // namespace varrowick::livelink
