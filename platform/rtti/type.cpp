/*
 * Keeps the process's run-time types and modules in one registry and answers questions about them:
 * assignability, members and look-ups by name. A type starts as an empty slot from type_for, which
 * fixes its address, and becomes registered when define fills in its names, kind and module; array
 * and nullable forms are derived on first request. Types are compared by address, so the registry
 * must hand out one object per type. Its recursive mutex guards the type tables and the lists
 * inside each Assembly. Member calls first check what the descriptor allows, then run the stored
 * function.
 */
#include "platform/rtti/type.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/rtti/builder.h"

namespace platform::rtti {

// --- Object, Value, Array ---

const Type& Object::runtime_type() const {
  return type_of<Object>();
}

const Type* Value::type() const {
  return std::visit(
      [](const auto& held) -> const Type* {
        using H = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<H, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<H, ObjectPtr>) {
          // An empty object reference counts as none here, in step with is_null(). A held object
          // is asked for its own type, so a boxed value reports the type inside the box.
          return held ? &held->runtime_type() : nullptr;
        } else {
          return &type_of<H>();
        }
      },
      storage_);
}

bool operator==(const Value& a, const Value& b) {
  // None has two forms, the empty alternative and a null ObjectPtr, which the variant comparison
  // below would call unequal.
  if (a.is_null() || b.is_null()) {
    return a.is_null() && b.is_null();
  }
  // The variant compares the alternative first, so a 32-bit 1 and a 64-bit 1 differ. Objects
  // compare by pointer: two boxes with the same content are unequal.
  return a.storage_ == b.storage_;
}

void throw_invalid_cast(const Value& value, const Type& wanted) {
  const Type* actual = value.type();
  throw InvalidCastError("cannot use a value of type '" +
                         (actual ? actual->full_name() : std::string("none")) + "' as '" +
                         wanted.full_name() + "'");
}

const Type& Array::runtime_type() const {
  return element_type_->array_type();
}

// A sequence without items gives an empty vector; nullopt is kept for values that are no sequence.
std::optional<std::vector<Value>> items_of(const Value& value) {
  auto* sequence = object_cast<const Enumerable>(value.object_ptr());
  if (sequence == nullptr) {
    return std::nullopt;
  }
  return sequence->enumerate();
}

namespace detail {

void throw_argument_count(std::size_t expected, std::size_t given) {
  throw InvalidOperationError("expected " + std::to_string(expected) + " arguments, got " +
                              std::to_string(given));
}

void throw_null_target(const Type& type) {
  throw InvalidOperationError("an instance member of '" + type.full_name() + "' needs an object, got none");
}

}  // namespace detail

// --- Members ---

namespace {

// Runs a property accessor: failures of the call itself (a wrong kind, no target) go out as they are, a
// failure inside the accessor is wrapped like any invocation by name.
template <class Call>
decltype(auto) run_accessor(Call&& call) {
  try {
    // Returning the call directly also works for a void accessor, which lets get and set share
    // this function.
    return call();
  } catch (const InvalidCastError&) {
    throw;
  } catch (const InvalidOperationError&) {
    throw;
  } catch (...) {
    throw TargetInvocationError();
  }
}

}  // namespace

Value PropertyInfo::get(const Value& target) const {
  if (!getter) {
    throw InvalidOperationError("property '" + name + "' cannot be read");
  }
  return run_accessor([&] { return getter(target); });
}

void PropertyInfo::set(const Value& target, const Value& value) const {
  if (!setter) {
    throw InvalidOperationError("property '" + name + "' cannot be written");
  }
  run_accessor([&] { setter(target, value); });
}

// Unlike a property, a field runs no wrapper: whatever the getter throws reaches the caller
// unchanged.
Value FieldInfo::get(const Value& target) const {
  return getter(target);
}

void FieldInfo::set(const Value& target, const Value& value) const {
  if (is_read_only || !setter) {
    throw InvalidOperationError("field '" + name + "' is read-only");
  }
  setter(target, value);
}

Value MethodInfo::invoke(const Value& target, std::vector<Value> arguments) const {
  if (is_generic_definition()) {
    throw InvalidOperationError("method '" + name + "' is generic: make it for a type argument first");
  }
  // The invoker receives a span over the local vector, valid only until this call returns.
  return invoker(target, arguments);
}

const MethodInfo& MethodInfo::make_generic(const Type& type_argument) const {
  if (!is_generic_definition()) {
    throw InvalidOperationError("method '" + name + "' is not generic");
  }
  // Held while the maker runs, so threads asking for the same argument get one shared instance.
  // The mutex is not recursive: a maker must not call make_generic on this same method.
  std::lock_guard lock(generic_mutex_);
  // Inserts an empty entry for a new argument. If the maker throws, the entry stays empty and the
  // next call tries again.
  auto& made = generic_instances_[&type_argument];
  if (!made) {
    made = generic_maker(type_argument);
  }
  return *made;
}

Value ConstructorInfo::invoke(std::vector<Value> arguments) const {
  return invoker(arguments);
}

// --- Type ---

std::string Type::namespace_name() const {
  if (full_name_.size() <= name_.size()) {
    return {};
  }
  // The extra 1 drops the dot: "Shapes.Circle" has 13 characters and "Circle" 6, so the first 6
  // remain, "Shapes".
  return full_name_.substr(0, full_name_.size() - name_.size() - 1);
}

bool Type::is_value_type() const {
  if (kind_ == TypeKind::Value || kind_ == TypeKind::Enumeration || kind_ == TypeKind::Nullable) {
    return true;
  }
  // The built-in flag and numbers count as value types whatever kind they carry, so they are
  // recognised by address.
  return this == &type_of<bool>() || this == &type_of<std::int32_t>() || this == &type_of<std::int64_t>() ||
         this == &type_of<double>();
}

const Type& Type::array_type() const {
  return Registry::instance().array_of(*this);
}

const Type& Type::nullable_type() const {
  return Registry::instance().nullable_of(*this);
}

namespace {

// Searches the interfaces of the type and of each base, and recursively the interfaces those
// extend. If Circle derives from Shape, Shape implements Drawable and Drawable extends Printable,
// a query for Printable succeeds through Shape. The recursion ends only while no interface extends
// itself, directly or through others.
bool implements_interface(const Type& type, const Type& interface) {
  for (const Type* t = &type; t != nullptr; t = t->base_type()) {
    for (const Type* i : t->interfaces()) {
      if (i == &interface || implements_interface(*i, interface)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool Type::is_subclass_of(const Type& other) const {
  for (const Type* t = base_; t != nullptr; t = t->base_) {
    if (t == &other) {
      return true;
    }
  }
  return false;
}

bool Type::is_assignable_from(const Type& other) const {
  if (this == &other || this == &type_of<Object>()) {
    return true;
  }
  if (kind_ == TypeKind::Nullable) {
    // Besides itself, accepted above, a nullable type takes exactly its underlying type.
    return element_ == &other;
  }
  if (kind_ == TypeKind::Interface) {
    return implements_interface(other, *this);
  }
  if (kind_ == TypeKind::Array && other.kind_ == TypeKind::Array) {
    // Arrays follow their elements only for reference types: Circle[] fits Shape[], but an array
    // of numbers does not fit Object[]. Identical array types were accepted above.
    return !element_->is_value_type() && !other.element_->is_value_type() &&
           element_->is_assignable_from(*other.element_);
  }
  // Also lets any array type fit the general Array type, because array_of makes that its base.
  return other.is_subclass_of(*this);
}

template <class Member>
std::vector<const Member*> Type::listed(const std::vector<std::shared_ptr<Member>> Type::*own) const {
  std::vector<const Member*> out;
  for (const auto& member : this->*own) {
    out.push_back(member.get());
  }
  // Names are not merged: a member declared both here and in a base is listed twice, the nearest
  // first, so a search by name should take the first match.
  for (const Type* t = base_; t != nullptr; t = t->base_) {
    for (const auto& member : t->*own) {
      if (!member->is_private()) {
        out.push_back(member.get());
      }
    }
  }
  return out;
}

std::vector<const PropertyInfo*> Type::properties() const {
  return listed(&Type::properties_);
}
std::vector<const FieldInfo*> Type::fields() const {
  return listed(&Type::fields_);
}
std::vector<const MethodInfo*> Type::methods() const {
  return listed(&Type::methods_);
}

// Takes the first match in registration order and does not look at its visibility.
const ConstructorInfo* Type::parameterless_constructor() const {
  for (const auto& constructor : constructors_) {
    if (constructor->parameter_types.empty()) {
      return constructor.get();
    }
  }
  return nullptr;
}

Value Type::create_instance() const {
  const ConstructorInfo* constructor = parameterless_constructor();
  if (constructor == nullptr) {
    throw MissingMemberError("type '" + full_name_ + "' has no parameterless constructor");
  }
  return constructor->invoke({});
}

// --- Assembly ---

const Type& Assembly::runtime_type() const {
  return type_of<Assembly>();
}

std::vector<const Type*> Assembly::types() const {
  // The copy is made under the registry's lock because define may be appending to this list; the
  // caller can then walk it while registration goes on.
  std::lock_guard lock(Registry::instance().mutex_);
  return types_;
}

std::vector<CustomAttribute> Assembly::custom_attributes() const {
  std::lock_guard lock(Registry::instance().mutex_);
  return attributes_;
}

// --- Registry ---

Registry& Registry::instance() {
  // Built on first use, so registrations that run during static initialisation find it ready
  // whatever their order.
  static Registry registry;
  return registry;
}

Registry::Registry() = default;

// Creates an unregistered Type on first mention, so a type can be referred to before it is
// defined. The map owns it through a pointer, so the address that type_of caches stays valid as
// the map grows.
Type& Registry::type_for(std::type_index key) {
  std::lock_guard lock(mutex_);
  auto& slot = by_cpp_type_[key];
  if (!slot) {
    slot.reset(new Type());
  }
  return *slot;
}

// Creates the module if it is new. Other registry methods call this with the lock already held,
// which is why the mutex is recursive.
std::shared_ptr<Assembly> Registry::assembly_named(std::string_view name) {
  std::lock_guard lock(mutex_);
  for (const auto& assembly : assemblies_) {
    if (assembly->name_ == name) {
      return assembly;
    }
  }
  auto assembly = std::make_shared<Assembly>();
  assembly->name_ = std::string(name);
  assemblies_.push_back(assembly);
  return assembly;
}

namespace {

std::string cpp_name(std::type_index type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter. On failure the
  // mangled name is used instead.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

}  // namespace

void Registry::define(Type& type, std::type_index cpp_type, std::string full_name,
                      std::string_view assembly_name, TypeKind kind) {
  // Held from the duplicate check to the last table update, so two threads cannot both pass the
  // check for one type.
  std::lock_guard lock(mutex_);
  const Type* named = find_type(full_name);
  if (named != nullptr && named->assembly()->name() != assembly_name) {
    named = nullptr;  // another module's type of that name: each module names its own types
  }
  if (named != nullptr || type.is_registered()) {
    // A clash of names is reported first; otherwise the C++ type itself was registered before.
    const Type& first = named != nullptr ? *named : type;
    std::string first_cpp = "?";
    for (const auto& [key, held] : by_cpp_type_) {
      if (held.get() == &first) {
        first_cpp = cpp_name(key);
      }
    }
    throw InvalidOperationError("the type '" + full_name + "' (C++ " + cpp_name(cpp_type) + ", module '" +
                                std::string(assembly_name) + "') is registered twice: it is already '" +
                                first.full_name() + "' (C++ " + first_cpp + ", module '" +
                                first.assembly()->name() + "')");
  }
  // Comes after the checks because it may create the module: a refused registration leaves no
  // empty module behind.
  auto assembly = assembly_named(assembly_name);
  auto generic = full_name.find('<');
  // Looks for the dot only up to the '<', so dots in type arguments are ignored. In
  // "Platform.List<Shapes.Circle>" the '<' is at 13 and the dot found at 8, giving
  // "List<Shapes.Circle>"; an unbounded search would give "Circle>".
  auto dot = full_name.rfind('.', generic == std::string::npos ? std::string::npos : generic);
  type.name_ = dot == std::string::npos ? full_name : full_name.substr(dot + 1);
  type.full_name_ = std::move(full_name);
  type.assembly_ = assembly.get();
  type.kind_ = kind;
  // A class without a base gets Object, and a base set earlier is kept. Object itself is left out,
  // or it would become its own base and walks up the chain would never end.
  if (type.base_ == nullptr && kind == TypeKind::Object && &type != &type_for(typeid(Object))) {
    type.base_ = &type_for(typeid(Object));
  }
  assembly->types_.push_back(&type);
  // Replaces another module's type of the same name in this table only; that type stays in its
  // module's list, where resolve_qualified still finds it.
  by_name_[type.full_name_] = &type;
}

const Type& Registry::array_of(const Type& element) {
  std::lock_guard lock(mutex_);
  // Cached on the element so that repeated requests return the same address. The names are copied
  // once, so the element has to be defined before its array type is first requested.
  if (element.array_ == nullptr) {
    auto type = std::unique_ptr<Type>(new Type());
    type->full_name_ = element.full_name_ + "[]";
    type->name_ = element.name_ + "[]";
    type->assembly_ = element.assembly_;
    type->kind_ = TypeKind::Array;
    type->element_ = &element;
    type->base_ = &type_for(typeid(Array));
    // Must precede the move below, which empties the local pointer and passes ownership to the
    // registry.
    element.array_ = type.get();
    derived_types_.push_back(std::move(type));
  }
  return *element.array_;
}

const Type& Registry::nullable_of(const Type& underlying) {
  std::lock_guard lock(mutex_);
  // Nullable forms do not nest. Whether the underlying type is a value type is not checked here;
  // type_of tests that for std::optional before asking.
  if (underlying.kind_ == TypeKind::Nullable) {
    return underlying;
  }
  if (underlying.nullable_ == nullptr) {
    auto type = std::unique_ptr<Type>(new Type());
    type->full_name_ = "Platform.Nullable<" + underlying.full_name_ + ">";
    type->name_ = "Nullable<" + underlying.name_ + ">";
    type->assembly_ = assembly_named(kCoreAssemblyName).get();
    type->kind_ = TypeKind::Nullable;
    type->element_ = &underlying;
    underlying.nullable_ = type.get();
    derived_types_.push_back(std::move(type));
  }
  return *underlying.nullable_;
}

std::vector<std::shared_ptr<Assembly>> Registry::assemblies() const {
  std::lock_guard lock(mutex_);
  return assemblies_;
}

std::shared_ptr<Assembly> Registry::find_assembly(std::string_view name) const {
  std::lock_guard lock(mutex_);
  for (const auto& assembly : assemblies_) {
    if (assembly->name_ == name) {
      return assembly;
    }
  }
  return nullptr;
}

const Type* Registry::find_type(std::string_view full_name) const {
  std::lock_guard lock(mutex_);
  // The map's transparent comparison accepts the string_view without building a std::string.
  auto it = by_name_.find(full_name);
  return it == by_name_.end() ? nullptr : it->second;
}

const Type* Registry::resolve_qualified(std::string_view qualified_name) const {
  auto comma = qualified_name.find(',');
  if (comma == std::string_view::npos) {
    return find_type(qualified_name);
  }
  auto trim = [](std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
      text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
      text.remove_suffix(1);
    }
    return text;
  };
  auto type_name = trim(qualified_name.substr(0, comma));
  auto assembly = find_assembly(trim(qualified_name.substr(comma + 1)));
  if (!assembly) {
    return nullptr;
  }
  // find_assembly has released its lock by now. The module's own list is searched because by_name_
  // holds just one type per full name across modules.
  std::lock_guard lock(mutex_);
  const Type* found = nullptr;
  for (const Type* type : assembly->types_) {
    if (type->full_name_ == type_name) {
      found = type;
    }
  }
  return found;
}

// Null until something has created the core module; this look-up does not create it.
std::shared_ptr<Assembly> Registry::core_assembly() const {
  return find_assembly(kCoreAssemblyName);
}

void Registry::add_assembly_attribute(std::string_view assembly, CustomAttribute attribute) {
  std::lock_guard lock(mutex_);
  // Creates the module if needed, so an attribute may be added before the module's first type.
  assembly_named(assembly)->attributes_.push_back(std::move(attribute));
}

void add_assembly_attribute(std::string_view assembly, ObjectPtr instance,
                            std::vector<Value> constructor_arguments) {
  Registry::instance().add_assembly_attribute(
      assembly, CustomAttribute{std::move(instance), std::move(constructor_arguments)});
}

// --- AppDomain ---

std::shared_ptr<AppDomain> AppDomain::current_domain() {
  static const auto kDomain = std::make_shared<AppDomain>();
  return kDomain;
}

std::vector<std::shared_ptr<Assembly>> AppDomain::get_assemblies(bool) const {
  // Read afresh on each call, so modules registered since the last one are included.
  return Registry::instance().assemblies();
}

}  // namespace platform::rtti
