#pragma once
// Run-time type information: types with their modules ("assemblies"), base types, interfaces, members
// (properties, fields, methods, constructors) and custom attributes. Only registered types and members
// exist for look-ups by name (see builder.h for registration).

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/rtti/value.h"

namespace platform::rtti {

class Assembly;
class Type;

enum class Visibility { Public, Protected, Private };
enum class TypeKind { Object, Interface, Value, Enumeration, Array, Nullable };

struct MemberInfo {
  std::string name;
  const Type* declaring_type = nullptr;
  Visibility visibility = Visibility::Public;
  bool is_static = false;

  bool is_public() const { return visibility == Visibility::Public; }
  bool is_private() const { return visibility == Visibility::Private; }
};

struct PropertyInfo : MemberInfo {
  const Type* property_type = nullptr;
  std::function<Value(const Value& target)> getter;                     // empty: write-only
  std::function<void(const Value& target, const Value& value)> setter;  // empty: read-only

  bool can_read() const { return static_cast<bool>(getter); }
  bool can_write() const { return static_cast<bool>(setter); }
  // A failure inside the accessor reaches the caller wrapped in TargetInvocationError.
  Value get(const Value& target) const;
  void set(const Value& target, const Value& value) const;
};

struct FieldInfo : MemberInfo {
  const Type* field_type = nullptr;
  bool is_read_only = false;
  std::function<Value(const Value& target)> getter;
  std::function<void(const Value& target, const Value& value)> setter;

  Value get(const Value& target) const;
  // Fails with InvalidOperationError on a read-only field.
  void set(const Value& target, const Value& value) const;
};

// The arguments of an invocation; converted to the parameters' C++ types by the invoker.
using Arguments = std::span<const Value>;

struct MethodInfo : MemberInfo {
  std::vector<const Type*> parameter_types;
  const Type* return_type = nullptr;  // null: no result
  // Calls the C++ function; a failure inside it is already wrapped in TargetInvocationError.
  std::function<Value(const Value& target, Arguments arguments)> invoker;
  // Set on a generic method definition: makes the method for one type argument.
  std::function<std::shared_ptr<const MethodInfo>(const Type& type_argument)> generic_maker;

  bool is_generic_definition() const { return static_cast<bool>(generic_maker); }
  // Fails with InvalidOperationError for a wrong argument count or a generic definition,
  // InvalidCastError for an argument of the wrong kind, and TargetInvocationError around a failure
  // thrown inside the method.
  Value invoke(const Value& target, std::vector<Value> arguments) const;
  // The method made for `type_argument`; kept for the process's life.
  const MethodInfo& make_generic(const Type& type_argument) const;

 private:
  mutable std::mutex generic_mutex_;
  mutable std::map<const Type*, std::shared_ptr<const MethodInfo>> generic_instances_;
};

struct ConstructorInfo : MemberInfo {
  std::vector<const Type*> parameter_types;
  std::function<Value(Arguments arguments)> invoker;

  Value invoke(std::vector<Value> arguments) const;
};

// A custom attribute on a type or a module: the attribute object and the arguments it was made with.
struct CustomAttribute {
  ObjectPtr instance;
  std::vector<Value> constructor_arguments;

  const Type& attribute_type() const { return instance->runtime_type(); }
};

class Type {
 public:
  Type(const Type&) = delete;
  Type& operator=(const Type&) = delete;

  const std::string& full_name() const { return full_name_; }
  // The name without its namespace.
  const std::string& name() const { return name_; }
  std::string namespace_name() const;
  const Assembly* assembly() const { return assembly_; }
  const Type* base_type() const { return base_; }
  TypeKind kind() const { return kind_; }
  bool is_registered() const { return !full_name_.empty(); }

  bool is_value_type() const;
  bool is_interface() const { return kind_ == TypeKind::Interface; }
  bool is_array() const { return kind_ == TypeKind::Array; }
  bool is_nullable() const { return kind_ == TypeKind::Nullable; }
  // The element type of an array type, the underlying type of a nullable type; null otherwise.
  const Type* element_type() const { return element_; }
  // The one-dimensional array type of this type, and the nullable form of a value type.
  const Type& array_type() const;
  const Type& nullable_type() const;
  const std::vector<const Type*>& interfaces() const { return interfaces_; }

  // Whether a value of type `other` can be stored where this type is expected.
  bool is_assignable_from(const Type& other) const;
  // Whether this type derives from `other` (not equal to it).
  bool is_subclass_of(const Type& other) const;

  // The members this type declares itself, whatever their visibility, in registration order.
  const std::vector<std::shared_ptr<PropertyInfo>>& declared_properties() const { return properties_; }
  const std::vector<std::shared_ptr<FieldInfo>>& declared_fields() const { return fields_; }
  const std::vector<std::shared_ptr<MethodInfo>>& declared_methods() const { return methods_; }
  const std::vector<std::shared_ptr<ConstructorInfo>>& declared_constructors() const { return constructors_; }
  const std::vector<CustomAttribute>& custom_attributes() const { return attributes_; }

  // The members the run-time lists: every member declared here, then the non-private members of each
  // base type, nearest first.
  std::vector<const PropertyInfo*> properties() const;
  std::vector<const FieldInfo*> fields() const;
  std::vector<const MethodInfo*> methods() const;

  const ConstructorInfo* parameterless_constructor() const;
  // A new object made by the parameterless constructor; MissingMemberError when there is none.
  Value create_instance() const;

 private:
  friend class Registry;
  template <class T>
  friend class TypeBuilder;
  Type() = default;

  template <class Member>
  std::vector<const Member*> listed(const std::vector<std::shared_ptr<Member>> Type::*own) const;

  std::string full_name_;
  std::string name_;
  const Assembly* assembly_ = nullptr;
  const Type* base_ = nullptr;
  TypeKind kind_ = TypeKind::Object;
  const Type* element_ = nullptr;
  mutable const Type* array_ = nullptr;
  mutable const Type* nullable_ = nullptr;
  std::vector<const Type*> interfaces_;
  std::vector<std::shared_ptr<PropertyInfo>> properties_;
  std::vector<std::shared_ptr<FieldInfo>> fields_;
  std::vector<std::shared_ptr<MethodInfo>> methods_;
  std::vector<std::shared_ptr<ConstructorInfo>> constructors_;
  std::vector<CustomAttribute> attributes_;
};

// A code module: the types it defines and its module-level attributes.
class Assembly final : public Object {
 public:
  const Type& runtime_type() const override;

  const std::string& name() const { return name_; }
  // The types this module defines, in registration order.
  std::vector<const Type*> types() const;
  std::vector<CustomAttribute> custom_attributes() const;

 private:
  friend class Registry;
  std::string name_;
  std::vector<const Type*> types_;
  std::vector<CustomAttribute> attributes_;
};

// The process's registry of types and modules.
class Registry {
 public:
  static Registry& instance();

  // The modules in the order they were first registered.
  std::vector<std::shared_ptr<Assembly>> assemblies() const;
  std::shared_ptr<Assembly> find_assembly(std::string_view name) const;
  // The registered type with this full name (of two modules' types of one name, the one registered
  // last), or null.
  const Type* find_type(std::string_view full_name) const;
  // A type by "Full.Name, Module"; null when the module or the type is unknown.
  const Type* resolve_qualified(std::string_view qualified_name) const;
  // The module that defines the built-in types (text, flag, numbers, object, the application domain).
  std::shared_ptr<Assembly> core_assembly() const;

  // For registration and type_of only.
  Type& type_for(std::type_index key);
  std::shared_ptr<Assembly> assembly_named(std::string_view name);
  // InvalidOperationError, naming both registrations, when the module has a type of that full name
  // already or the C++ type is registered already: a second registration would silently replace the
  // first for every look-up by name. Two modules may each have a type of one full name.
  void define(Type& type, std::type_index cpp_type, std::string full_name, std::string_view assembly_name,
              TypeKind kind);
  const Type& array_of(const Type& element);
  const Type& nullable_of(const Type& underlying);
  void add_assembly_attribute(std::string_view assembly, CustomAttribute attribute);

 private:
  friend class Assembly;
  Registry();
  mutable std::recursive_mutex mutex_;
  std::map<std::type_index, std::unique_ptr<Type>> by_cpp_type_;
  std::vector<std::unique_ptr<Type>> derived_types_;
  std::vector<std::shared_ptr<Assembly>> assemblies_;
  std::map<std::string, const Type*, std::less<>> by_name_;
};

// --- type_of: the run-time type of a C++ type ---

namespace detail {
template <class T>
struct TypeKey {
  using type = T;
};
template <class U>
struct TypeKey<std::shared_ptr<U>> : TypeKey<U> {};
template <>
struct TypeKey<const char*> : TypeKey<std::string> {};
template <>
struct TypeKey<std::string_view> : TypeKey<std::string> {};
template <>
struct TypeKey<float> : TypeKey<double> {};
// A parameter, property or argument declared as Value takes anything, like one declared as Object.
template <>
struct TypeKey<Value> : TypeKey<Object> {};

template <class T>
struct TypeOf {
  static const Type& get() {
    static const Type& type = Registry::instance().type_for(typeid(typename TypeKey<T>::type));
    return type;
  }
};
template <class U>
struct TypeOf<std::optional<U>> {
  static const Type& get() {
    const Type& underlying = TypeOf<U>::get();
    return underlying.is_value_type() ? underlying.nullable_type() : underlying;
  }
};
template <class U>
struct TypeOf<std::vector<U>> {
  static const Type& get() { return TypeOf<U>::get().array_type(); }
};
}  // namespace detail

template <class T>
const Type& type_of() {
  return detail::TypeOf<std::remove_cvref_t<T>>::get();
}

// The application domain of the core module: the process's list of loaded modules.
class AppDomain final : public Object {
  PLATFORM_RTTI_OBJECT(AppDomain)
 public:
  static std::shared_ptr<AppDomain> current_domain();
  std::vector<std::shared_ptr<Assembly>> get_assemblies(bool reflection_only) const;
};

// Fixed names of the core module and its types.
inline constexpr std::string_view kCoreAssemblyName = "Platform.Core";

}  // namespace platform::rtti
