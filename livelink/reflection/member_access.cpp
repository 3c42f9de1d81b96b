// Properties, fields, constructors and methods found and used by name.

#include <algorithm>
#include <stdexcept>
#include <string>

#include "livelink/reflection/reflection_extensions.h"

namespace varrowick::livelink {

using platform::rtti::ConstructorInfo;
using platform::rtti::FieldInfo;
using platform::rtti::MethodInfo;
using platform::rtti::PropertyInfo;
using platform::rtti::Type;
using platform::rtti::Value;

namespace {

// Fixed texts of the errors for a missing member.
constexpr std::string_view kMissingPropertyOpening = "Property '";
constexpr std::string_view kMissingFieldOpening = "Field '";
constexpr std::string_view kMissingMemberClosing = "' not found";
constexpr std::string_view kMissingMethodOpening = "No method '";
constexpr std::string_view kMissingMethodMiddle = "' with matching parameters on type '";
constexpr std::string_view kMissingMethodClosing = "'";

// By-name reads, writes and calls get their type here, so a target that is none fails as a null
// argument and not as a missing member.
const Type& TargetType(const Value& target) {
  const Type* type = target.type();
  if (type == nullptr) {
    throw platform::ArgumentNullError("target");
  }
  return *type;
}

// Being noreturn lets the two look-ups below end with this call although they return references.
[[noreturn]] void throw_missing(std::string_view opening, std::string_view name) {
  throw std::runtime_error(std::string(opening) + std::string(name) + std::string(kMissingMemberClosing));
}

// Searches the list the run-time gives for the type, unlike FindProperty, which walks the declared
// properties up the chain itself.
const PropertyInfo& listed_property(const Value& target, std::string_view name) {
  for (const PropertyInfo* property : TargetType(target).properties()) {
    if (property->name == name) {
      return *property;
    }
  }
  throw_missing(kMissingPropertyOpening, name);
}

// The walk starts at the target's own type, so of several fields with one name the one nearest to
// that type wins. A missing name costs a walk over the whole chain before it throws.
const FieldInfo& reachable_field(const Value& target, std::string_view name) {
  for (const FieldInfo* field : ReflectionExtensions::GetAllFields(TargetType(target))) {
    if (field->name == name) {
      return *field;
    }
  }
  throw_missing(kMissingFieldOpening, name);
}

bool parameter_types_match(const std::vector<const Type*>& parameters,
                           ReflectionExtensions::TypesOrNone types) {
  // None differs from an empty list: none accepts every parameter list, while an empty list
  // accepts only a method or constructor without parameters.
  if (!types) {
    return true;
  }
  if (parameters.size() != types->size()) {
    return false;
  }
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const Type* given = (*types)[i];
    // The parameter must accept the given type, not the reverse: a given std::string fits an
    // Object parameter, but a given Object does not fit a std::string parameter. A null type, such
    // as a failed type look-up leaves, fits nothing.
    if (given == nullptr || !parameters[i]->is_assignable_from(*given)) {
      return false;
    }
  }
  return true;
}

}  // namespace

Value ReflectionExtensions::GetPropertyValue(const Value& target, std::string_view name) {
  return listed_property(target, name).get(target);
}

void ReflectionExtensions::SetPropertyValue(const Value& target, std::string_view name, const Value& value) {
  listed_property(target, name).set(target, value);
}

const PropertyInfo* ReflectionExtensions::FindProperty(const Type& type, std::string_view name) {
  for (const PropertyInfo* property : GetAllProperties(type)) {
    if (property->name == name) {
      return property;
    }
  }
  return nullptr;
}

Value ReflectionExtensions::GetFieldValue(const Value& target, std::string_view name) {
  return reachable_field(target, name).get(target);
}

void ReflectionExtensions::SetFieldValue(const Value& target, std::string_view name, const Value& value) {
  reachable_field(target, name).set(target, value);
}

const ConstructorInfo* ReflectionExtensions::GetConstructorExact(const Type& type,
                                                                 std::span<const Type* const> types) {
  for (const auto& constructor : type.declared_constructors()) {
    // With both ends given, std::equal also compares the lengths, so (A) does not match (A, B).
    // The type pointers themselves are compared, so a derived type in place of the parameter's
    // type is refused here, though ParametersMatch would take it.
    if (std::equal(constructor->parameter_types.begin(), constructor->parameter_types.end(), types.begin(),
                   types.end())) {
      return constructor.get();
    }
  }
  return nullptr;
}

bool ReflectionExtensions::ParametersMatch(const MethodInfo& method, TypesOrNone types) {
  return parameter_types_match(method.parameter_types, types);
}

bool ReflectionExtensions::ParametersMatch(const ConstructorInfo& constructor, TypesOrNone types) {
  return parameter_types_match(constructor.parameter_types, types);
}

const MethodInfo& ReflectionExtensions::FindMethod(const Type& type, std::string_view name, bool instance,
                                                   TypesOrNone types) {
  // Methods come from the type itself first and then from its bases, so a derived method is found
  // before the base method it replaces. The first fit wins and overloads are not ranked: if
  // f(Object) is listed before f(std::string), a given std::string selects f(Object).
  for (const MethodInfo* method : GetAllMethods(type)) {
    // The kinds fit when the two flags differ: an instance method has is_static false, and false
    // != true holds when instance is true.
    if (method->name == name && method->is_static != instance && ParametersMatch(*method, types)) {
      return *method;
    }
  }
  throw std::runtime_error(std::string(kMissingMethodOpening) + std::string(name) +
                           std::string(kMissingMethodMiddle) + type.name() +
                           std::string(kMissingMethodClosing));
}

Value ReflectionExtensions::CallByName(const Value& target, std::string_view name, const TypeArray& types,
                                       std::vector<Value> arguments) {
  // Only the types choose the method; the arguments are handed on as they are, so the caller has
  // to keep both lists in the same order and of the same length.
  const MethodInfo& method = FindMethod(TargetType(target), name, true, types);
  return method.invoke(target, std::move(arguments));
}

}  // namespace varrowick::livelink
