/*
 * Keeps one list of type descriptors, built on first use, from which the name list is derived and
 * which both look-ups scan from the front.
 */
#include "livelink/reflection/type_name_registry.h"

#include <algorithm>
#include <cstdint>

namespace varrowick::livelink {

using platform::rtti::Type;
using platform::rtti::type_of;

const std::vector<const Type*>& TypeNameRegistry::Types() {
  static const std::vector<const Type*> kTypes = {
      &type_of<std::string>(),
      &type_of<bool>(),
      &type_of<std::int32_t>(),
      &type_of<std::int64_t>(),
      &type_of<double>(),
      &type_of<platform::rtti::Object>(),
      &type_of<const Type*>(),
      &type_of<platform::rtti::Array>(),
      &type_of<platform::rtti::Enumerable>(),
      &type_of<platform::rtti::Assembly>(),
      &type_of<platform::rtti::AppDomain>(),
  };
  return kTypes;
}

const std::vector<std::string>& TypeNameRegistry::TypeNames() {
  // Filled in the order of Types(), so the same index in both lists means the same type.
  static const std::vector<std::string> kNames = [] {
    std::vector<std::string> out;
    for (const Type* type : Types()) {
      out.push_back(type->full_name());
    }
    return out;
  }();
  return kNames;
}

bool TypeNameRegistry::Contains(const Type& type) {
  // Descriptors are matched by address, not by name. A nullable type is unwrapped first: a
  // nullable bool is looked up as bool.
  const Type* wanted = type.is_nullable() ? type.element_type() : &type;
  const auto& types = Types();
  return std::find(types.begin(), types.end(), wanted) != types.end();
}

// Compares the name as given, without the unwrapping Contains does; callers must handle null for
// an unlisted name.
const Type* TypeNameRegistry::FindByName(std::string_view full_name) {
  for (const Type* type : Types()) {
    if (type->full_name() == full_name) {
      return type;
    }
  }
  return nullptr;
}

}  // namespace varrowick::livelink
