#pragma once
// Reaches members that the live link cannot name at build time, or that are not public, through run-time
// type information: member look-ups over a type and all its base types, reading and writing properties and
// fields by name, calling methods by name with typed arguments, tests of full type names, and the
// bindable-property values stored on an element. Member sequences are lazy: each walk starts over.
//
// Names are compared ordinally and case-sensitively; types by their full name. Look-ups that find nothing
// answer none (FindProperty, GetConstructorExact, FindSetBindableProperty) or fail with a general error
// (std::runtime_error) whose text names the missing member.

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "livelink/reflection/lazy_sequence.h"
#include "platform/rtti/rtti.h"

namespace varrowick::livelink {

class ReflectionExtensions {
 public:
  using Type = platform::rtti::Type;
  using Value = platform::rtti::Value;
  using TypeArray = std::vector<const Type*>;
  // Parameter types to match, or none to take any parameters.
  using TypesOrNone = std::optional<std::span<const Type* const>>;

  // --- Full-name tests; a target that is none has no type and passes none of them ---

  // The target's type or one of its base types has the full name.
  static bool IsOfTypeName(const Value& target, std::string_view full_name);
  // The type's full name is the name, or DerivesFromTypeName holds.
  static bool TypeIsNamed(const Type& type, std::string_view full_name);
  // One of the type's base types (not the type itself) has the full name.
  static bool DerivesFromTypeName(const Type& type, std::string_view full_name);
  static bool InheritsFromTypeName(const Value& target, std::string_view full_name);
  // A value of type b can be stored where type a is expected.
  static bool IsAssignableFrom(const Type& a, const Type& b);

  // --- Member sequences ---

  // The methods the type declares, then those of each base type up the chain.
  static LazySequence<const platform::rtti::MethodInfo*> GetAllMethods(const Type& type);
  // The same, produced by recursing on the base type.
  static LazySequence<const platform::rtti::MethodInfo*> GetAllMethodsRecursive(const Type& type);
  static LazySequence<const platform::rtti::PropertyInfo*> GetAllProperties(const Type& type);
  // The fields the run-time lists for the type, then those listed for each base type: private fields of
  // every base class are reached, and a non-private inherited field comes more than once.
  static LazySequence<const platform::rtti::FieldInfo*> GetAllFields(const Type& type);
  // Every constructor the type declares, whatever its visibility.
  static std::vector<const platform::rtti::ConstructorInfo*> get_declared_constructors(const Type& type);

  // --- Properties, fields and constructors by name ---

  // The first property of that name that the run-time lists for the target's type, read or written.
  static Value GetPropertyValue(const Value& target, std::string_view name);
  static void SetPropertyValue(const Value& target, std::string_view name, const Value& value);
  // The first property of GetAllProperties with that name, or none.
  static const platform::rtti::PropertyInfo* FindProperty(const Type& type, std::string_view name);
  // The first field of GetAllFields for the target's type with that name, read or written.
  static Value GetFieldValue(const Value& target, std::string_view name);
  static void SetFieldValue(const Value& target, std::string_view name, const Value& value);
  // The first declared constructor whose parameter types equal the given ones one by one, or none.
  static const platform::rtti::ConstructorInfo* GetConstructorExact(const Type& type,
                                                                    std::span<const Type* const> types);

  // --- Methods by name ---

  // True for none; otherwise the same count, and each parameter assignable from the type at its position.
  static bool ParametersMatch(const platform::rtti::MethodInfo& method, TypesOrNone types);
  static bool ParametersMatch(const platform::rtti::ConstructorInfo& constructor, TypesOrNone types);
  // The first method of GetAllMethods with the name, the kind (instance or static) and fitting parameters.
  static const platform::rtti::MethodInfo& FindMethod(const Type& type, std::string_view name, bool instance,
                                                      TypesOrNone types);

  // Calls the instance method `name` on the target with up to four arguments. The method is chosen by the
  // arguments' declared C++ types (a std::shared_ptr<Base> holding a derived object picks a method taking
  // Base; a Value counts as Object), not by the run-time types of the values. A failure inside the method
  // reaches the caller wrapped in platform::TargetInvocationError.
  template <class... A>
  requires(sizeof...(A) <= 4 && !(std::is_same_v<std::remove_cvref_t<A>, TypeArray> || ...)) static Value
      CallByName(const Value& target, std::string_view name, A&&... arguments) {
    return CallByName(target, name, TypeArray{&platform::rtti::type_of<std::decay_t<A>>()...},
                      std::vector<Value>{Value(std::forward<A>(arguments))...});
  }
  // The worker: explicit parameter types and arguments.
  static Value CallByName(const Value& target, std::string_view name, const TypeArray& types,
                          std::vector<Value> arguments);

  // --- Compiled pages ---

  // The type itself declares the compiled pages' construction method.
  static bool DeclaresLayoutMethod(const Type& type);
  // The base types (the type excluded), nearest first, that declare the construction method.
  static std::vector<const Type*> GetMarkupBaseTypes(const Type& type);

  // --- Bindable-property values stored on an element ---

  // The bindable properties that have a stored value on the element; the store is read when walked.
  static LazySequence<Value> GetSetBindableProperties(const Value& element);
  // The first of GetSetBindableProperties whose property name is the name, or none.
  static Value FindSetBindableProperty(const Value& element, std::string_view name);
  // Calls the element's set-value method (whatever its visibility) with (property, value, false, false).
  static void SetBindableValue(const Value& element, const Value& property, const Value& value);
  // SetBindableValue with the property FindSetBindableProperty finds; nothing when it finds none.
  static void SetBindableValueByName(const Value& element, std::string_view name, const Value& value);
};

}  // namespace varrowick::livelink
