// Tests of full type names and of the compiled pages' construction method.

#include <algorithm>

#include "livelink/reflection/reflection_extensions.h"
#include "livelink/reflection/toolkit_contract.h"

namespace varrowick::livelink {

using platform::rtti::Type;
using platform::rtti::Value;

// A target whose type() is null matches no name: the test gives false before anything is
// dereferenced.
bool ReflectionExtensions::IsOfTypeName(const Value& target, std::string_view full_name) {
  const Type* type = target.type();
  return type != nullptr && TypeIsNamed(*type, full_name);
}

// The type's own name counts here, unlike in DerivesFromTypeName, which this falls back on for the
// bases.
bool ReflectionExtensions::TypeIsNamed(const Type& type, std::string_view full_name) {
  return type.full_name() == full_name || DerivesFromTypeName(type, full_name);
}

// The walk starts at the base, so a type does not derive from its own name. Names are compared
// whole and case-sensitively.
bool ReflectionExtensions::DerivesFromTypeName(const Type& type, std::string_view full_name) {
  for (const Type* base = type.base_type(); base != nullptr; base = base->base_type()) {
    if (base->full_name() == full_name) {
      return true;
    }
  }
  return false;
}

bool ReflectionExtensions::InheritsFromTypeName(const Value& target, std::string_view full_name) {
  const Type* type = target.type();
  return type != nullptr && DerivesFromTypeName(*type, full_name);
}

// The order matters: a is the receiving type and b the one being assigned.
bool ReflectionExtensions::IsAssignableFrom(const Type& a, const Type& b) {
  return a.is_assignable_from(b);
}

// Only the name is compared, so an overload with any signature counts. Methods come from
// declared_methods() of this type alone; GetMarkupBaseTypes does the climbing.
bool ReflectionExtensions::DeclaresLayoutMethod(const Type& type) {
  const auto& methods = type.declared_methods();
  return std::any_of(methods.begin(), methods.end(),
                     [](const auto& method) { return method->name == toolkit_contract::kLayoutMethod; });
}

// Nearest base first, with the type itself left out: if C derives from B and B from A, and all
// three declare the method, C gives {B, A}. The result is empty when no base declares it.
std::vector<const Type*> ReflectionExtensions::GetMarkupBaseTypes(const Type& type) {
  std::vector<const Type*> bases;
  for (const Type* base = type.base_type(); base != nullptr; base = base->base_type()) {
    if (DeclaresLayoutMethod(*base)) {
      bases.push_back(base);
    }
  }
  return bases;
}

}  // namespace varrowick::livelink
