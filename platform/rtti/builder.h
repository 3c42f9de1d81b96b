#pragma once
// Registering a type with run-time type information. Each registered class registers itself once, in its
// .cpp file, and lists the members that look-ups by name may reach:
//
//   class Label : public View {
//     PLATFORM_RTTI_OBJECT(Label)    // in the class body: objects report their own type
//    public: ...
//   };
//
//   PLATFORM_RTTI_REGISTER(Label, "Platform.Ui.Label", "Platform.Ui") {
//     type.base<View>()
//         .implements<Enumerable>()                              // an interface (abstract, not an Object)
//         .constructor()                                         // parameterless: std::make_shared<Label>()
//         .property("Text", &Label::text, &Label::set_text)      // getter, optional setter
//         .field("padding_", &Label::padding_, Visibility::private_)
//         .static_field("TextProperty", &Label::TextProperty)
//         .method("Measure", &Label::measure)                    // or a lambda taking (Label&, ...)
//         .static_method("Parse", &Label::parse)
//         .attribute(std::make_shared<ContentPropertyAttribute>("Text"), {"Text"});
//   }
//
// Member functions and lambdas take and return bool, std::int32_t, std::int64_t, double, std::string,
// const Type*, Value (declared type Object: it takes anything), std::shared_ptr of registered classes,
// std::optional and std::vector of those, and registered value types and enumerations (carried boxed).
// Registration may happen in any order: a base type named before its own registration runs is filled in
// when it does. Module-level attributes: PLATFORM_RTTI_ASSEMBLY_ATTRIBUTE at the end of this file.

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/rtti/type.h"

namespace platform::rtti {

namespace detail {

template <class T>
using Plain = std::remove_cvref_t<T>;

template <class F>
struct MemberFunction;
#define PLATFORM_RTTI_MEMBER_FUNCTION(QUALIFIERS)    \
  template <class C, class R, class... A>            \
  struct MemberFunction<R (C::*)(A...) QUALIFIERS> { \
    using Class = C;                                 \
    using Result = R;                                \
    using Args = std::tuple<A...>;                   \
  };
PLATFORM_RTTI_MEMBER_FUNCTION()
PLATFORM_RTTI_MEMBER_FUNCTION(const)
PLATFORM_RTTI_MEMBER_FUNCTION(noexcept)
PLATFORM_RTTI_MEMBER_FUNCTION(const noexcept)
#undef PLATFORM_RTTI_MEMBER_FUNCTION

// The parameters and result of a free function, function pointer or lambda.
template <class F>
struct Callable : Callable<decltype(&F::operator())> {};
template <class R, class... A>
struct Callable<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Callable<R (*)(A...) noexcept> : Callable<R (*)(A...)> {};
template <class L, class R, class... A>
struct Callable<R (L::*)(A...) const> : Callable<R (*)(A...)> {};
template <class L, class R, class... A>
struct Callable<R (L::*)(A...)> : Callable<R (*)(A...)> {};
template <class L, class R, class... A>
struct Callable<R (L::*)(A...) const noexcept> : Callable<R (*)(A...)> {};

template <class Tuple>
struct TupleTail;
template <class First, class... Rest>
struct TupleTail<std::tuple<First, Rest...>> {
  using type = std::tuple<Rest...>;
};

template <class Tuple>
struct ParameterTypes;
template <class... A>
struct ParameterTypes<std::tuple<A...>> {
  static std::vector<const Type*> get() { return {&type_of<Plain<A>>()...}; }
};

template <class R>
const Type* result_type() {
  if constexpr (std::is_void_v<R>) {
    return nullptr;
  } else {
    return &type_of<Plain<R>>();
  }
}

[[noreturn]] void throw_argument_count(std::size_t expected, std::size_t given);
[[noreturn]] void throw_null_target(const Type& type);

// Converts the arguments (failures of conversion go out as they are), then calls; a failure inside the
// call is wrapped in TargetInvocationError.
template <class... A, class Call, std::size_t... I>
Value call_with(Call&& call, Arguments arguments, std::index_sequence<I...>) {
  if (arguments.size() != sizeof...(A)) {
    throw_argument_count(sizeof...(A), arguments.size());
  }
  std::tuple<Plain<A>...> converted{arguments[I].template as<Plain<A>>()...};
  using R = decltype(call(std::get<I>(converted)...));
  if constexpr (std::is_void_v<R>) {
    try {
      call(std::get<I>(converted)...);
    } catch (...) {
      throw TargetInvocationError();
    }
    return {};
  } else {
    std::optional<Plain<R>> result;
    try {
      result.emplace(call(std::get<I>(converted)...));
    } catch (...) {
      throw TargetInvocationError();
    }
    return Value(std::move(*result));
  }
}

template <class Tuple>
struct Invoke;
template <class... A>
struct Invoke<std::tuple<A...>> {
  template <class Call>
  static Value with(Call&& call, Arguments arguments) {
    return call_with<A...>(std::forward<Call>(call), arguments, std::index_sequence_for<A...>{});
  }
};

// The object an instance member runs on; the shared pointer keeps it alive during the call.
template <class T>
std::shared_ptr<T> target_of(const Value& target) {
  auto self = target.as<std::shared_ptr<T>>();
  if (!self) {
    throw_null_target(type_of<T>());
  }
  return self;
}

}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  TypeBuilder(std::string full_name, std::string_view assembly)
      : type_(Registry::instance().type_for(typeid(T))) {
    Registry::instance().define(type_, typeid(T), std::move(full_name), assembly, default_kind());
  }

  // Adds members to T without defining it: for declarations that register their own members (a
  // bindable property's field and accessors), in any order against T's registration.
  static TypeBuilder extend() { return TypeBuilder(Registry::instance().type_for(typeid(T))); }

  template <class Base>
  TypeBuilder& base() {
    type_.base_ = &type_of<Base>();
    return *this;
  }

  template <class Interface>
  TypeBuilder& implements() {
    type_.interfaces_.push_back(&type_of<Interface>());
    return *this;
  }

  // The parameterless constructor.
  TypeBuilder& constructor(Visibility visibility = Visibility::Public) {
    return constructor_with<>(visibility);
  }

  // A constructor taking A...: std::make_shared<T>(A...) for classes, T{A...} for value types.
  template <class... A>
  TypeBuilder& constructor_with(Visibility visibility = Visibility::Public) {
    auto info = std::make_shared<ConstructorInfo>();
    init(*info, ".ctor", visibility, false);
    info->parameter_types = {&type_of<detail::Plain<A>>()...};
    info->invoker = [](Arguments arguments) {
      return detail::Invoke<std::tuple<A...>>::with(
          [](auto&&... a) {
            if constexpr (std::is_base_of_v<Object, T>) {
              return std::make_shared<T>(std::forward<decltype(a)>(a)...);
            } else {
              return T{std::forward<decltype(a)>(a)...};
            }
          },
          arguments);
    };
    type_.constructors_.push_back(std::move(info));
    return *this;
  }

  template <class Getter>
  TypeBuilder& property(std::string name, Getter getter, Visibility visibility = Visibility::Public) {
    return property(std::move(name), getter, nullptr, visibility);
  }

  // getter: a const member function, or a callable taking const T&; setter: a member function or a
  // callable taking (T&, value); nullptr for a read-only property.
  template <class Getter, class Setter>
  TypeBuilder& property(std::string name, Getter getter, Setter setter,
                        Visibility visibility = Visibility::Public) {
    auto info = std::make_shared<PropertyInfo>();
    init(*info, std::move(name), visibility, false);
    using R = decltype(std::invoke(getter, std::declval<T&>()));
    info->property_type = &type_of<detail::Plain<R>>();
    info->getter = [getter](const Value& target) -> Value {
      auto self = detail::target_of<T>(target);
      return Value(std::invoke(getter, *self));
    };
    if constexpr (!std::is_null_pointer_v<Setter>) {
      info->setter = [setter](const Value& target, const Value& value) {
        auto self = detail::target_of<T>(target);
        std::invoke(setter, *self, value.as<detail::Plain<R>>());
      };
    }
    type_.properties_.push_back(std::move(info));
    return *this;
  }

  // A static property: getter and setter are plain callables (setter nullptr for read-only).
  template <class Getter, class Setter = std::nullptr_t>
  TypeBuilder& static_property(std::string name, Getter getter, Setter setter = nullptr,
                               Visibility visibility = Visibility::Public) {
    auto info = std::make_shared<PropertyInfo>();
    init(*info, std::move(name), visibility, true);
    using R = decltype(getter());
    info->property_type = &type_of<detail::Plain<R>>();
    info->getter = [getter](const Value&) -> Value { return Value(getter()); };
    if constexpr (!std::is_null_pointer_v<Setter>) {
      info->setter = [setter](const Value&, const Value& value) { setter(value.as<detail::Plain<R>>()); };
    }
    type_.properties_.push_back(std::move(info));
    return *this;
  }

  // member: a data member pointer of T.
  template <class MemberPointer>
  TypeBuilder& field(std::string name, MemberPointer member, Visibility visibility = Visibility::Public,
                     bool read_only = false) {
    using M = detail::Plain<decltype(std::declval<T&>().*member)>;
    auto info = std::make_shared<FieldInfo>();
    init(*info, std::move(name), visibility, false);
    info->field_type = &type_of<M>();
    info->is_read_only = read_only;
    info->getter = [member](const Value& target) -> Value {
      return Value((*detail::target_of<T>(target)).*member);
    };
    info->setter = [member](const Value& target, const Value& value) {
      (*detail::target_of<T>(target)).*member = value.as<M>();
    };
    type_.fields_.push_back(std::move(info));
    return *this;
  }

  // A read-only field whose value a function of the object gives: state kept in another form than the
  // one run-time readers expect. getter: a callable taking const T&.
  template <class Getter>
  TypeBuilder& field_view(std::string name, Getter getter, Visibility visibility = Visibility::Public) {
    using R = decltype(std::invoke(getter, std::declval<const T&>()));
    auto info = std::make_shared<FieldInfo>();
    init(*info, std::move(name), visibility, false);
    info->field_type = &type_of<detail::Plain<R>>();
    info->is_read_only = true;
    info->getter = [getter](const Value& target) -> Value {
      return Value(std::invoke(getter, *detail::target_of<T>(target)));
    };
    type_.fields_.push_back(std::move(info));
    return *this;
  }

  template <class V>
  TypeBuilder& static_field(std::string name, V* address, Visibility visibility = Visibility::Public,
                            bool read_only = true) {
    auto info = std::make_shared<FieldInfo>();
    init(*info, std::move(name), visibility, true);
    info->field_type = &type_of<std::remove_const_t<V>>();
    info->is_read_only = read_only || std::is_const_v<V>;
    info->getter = [address](const Value&) -> Value { return Value(*address); };
    if constexpr (!std::is_const_v<V>) {
      info->setter = [address](const Value&, const Value& value) { *address = value.as<V>(); };
    }
    type_.fields_.push_back(std::move(info));
    return *this;
  }

  // A read-only static field whose value is fixed at registration.
  template <class V>
  TypeBuilder& constant(std::string name, V value, Visibility visibility = Visibility::Public) {
    auto info = std::make_shared<FieldInfo>();
    init(*info, std::move(name), visibility, true);
    info->field_type = &type_of<V>();
    info->is_read_only = true;
    info->getter = [value = Value(std::move(value))](const Value&) { return value; };
    type_.fields_.push_back(std::move(info));
    return *this;
  }

  // An instance method: a member function of T, or a callable whose first parameter is T& (or const T&).
  template <class F>
  TypeBuilder& method(std::string name, F function, Visibility visibility = Visibility::Public) {
    auto info = std::make_shared<MethodInfo>();
    init(*info, std::move(name), visibility, false);
    if constexpr (std::is_member_function_pointer_v<F>) {
      using Signature = detail::MemberFunction<F>;
      info->parameter_types = detail::ParameterTypes<typename Signature::Args>::get();
      info->return_type = detail::result_type<typename Signature::Result>();
      info->invoker = [function](const Value& target, Arguments arguments) {
        auto self = detail::target_of<T>(target);
        return detail::Invoke<typename Signature::Args>::with(
            [&](auto&&... a) -> decltype(auto) {
              return ((*self).*function)(std::forward<decltype(a)>(a)...);
            },
            arguments);
      };
    } else {
      using Signature = detail::Callable<F>;
      using Rest = typename detail::TupleTail<typename Signature::Args>::type;
      info->parameter_types = detail::ParameterTypes<Rest>::get();
      info->return_type = detail::result_type<typename Signature::Result>();
      info->invoker = [function](const Value& target, Arguments arguments) {
        auto self = detail::target_of<T>(target);
        return detail::Invoke<Rest>::with(
            [&](auto&&... a) -> decltype(auto) { return function(*self, std::forward<decltype(a)>(a)...); },
            arguments);
      };
    }
    type_.methods_.push_back(std::move(info));
    return *this;
  }

  // A static method: a plain function or callable.
  template <class F>
  TypeBuilder& static_method(std::string name, F function, Visibility visibility = Visibility::Public) {
    auto info = std::make_shared<MethodInfo>();
    init(*info, std::move(name), visibility, true);
    using Signature = detail::Callable<F>;
    info->parameter_types = detail::ParameterTypes<typename Signature::Args>::get();
    info->return_type = detail::result_type<typename Signature::Result>();
    info->invoker = [function](const Value&, Arguments arguments) {
      return detail::Invoke<typename Signature::Args>::with(function, arguments);
    };
    type_.methods_.push_back(std::move(info));
    return *this;
  }

  // A generic method definition. `make` gives, for a type argument, the function to call with the target
  // (none for a static method) and the arguments; failures inside it are wrapped like any invocation.
  using GenericBody =
      std::function<Value(const Type& type_argument, const Value& target, Arguments arguments)>;
  TypeBuilder& generic_method(std::string name, std::vector<const Type*> parameter_types, bool is_static,
                              const GenericBody& body, Visibility visibility = Visibility::Public) {
    auto info = std::make_shared<MethodInfo>();
    init(*info, std::move(name), visibility, is_static);
    info->parameter_types = std::move(parameter_types);
    auto definition = info.get();
    info->generic_maker = [definition, body](const Type& type_argument) {
      auto made = std::make_shared<MethodInfo>();
      static_cast<MemberInfo&>(*made) = static_cast<const MemberInfo&>(*definition);
      made->parameter_types = definition->parameter_types;
      made->return_type = definition->return_type;
      made->invoker = [body, &type_argument](const Value& target, Arguments arguments) -> Value {
        try {
          return body(type_argument, target, arguments);
        } catch (...) {
          throw TargetInvocationError();
        }
      };
      return std::shared_ptr<const MethodInfo>(std::move(made));
    };
    type_.methods_.push_back(std::move(info));
    return *this;
  }

  TypeBuilder& attribute(ObjectPtr instance, std::vector<Value> constructor_arguments = {}) {
    type_.attributes_.push_back(CustomAttribute{std::move(instance), std::move(constructor_arguments)});
    return *this;
  }

  const Type& type() const { return type_; }

 private:
  static TypeKind default_kind() {
    if constexpr (std::is_enum_v<T>) {
      return TypeKind::Enumeration;
    } else if constexpr (std::is_base_of_v<Object, T>) {
      return TypeKind::Object;
    } else if constexpr (std::is_abstract_v<T>) {
      return TypeKind::Interface;
    } else {
      return TypeKind::Value;
    }
  }

  explicit TypeBuilder(Type& type) : type_(type) {}

  void init(MemberInfo& info, std::string name, Visibility visibility, bool is_static) {
    info.name = std::move(name);
    info.declaring_type = &type_;
    info.visibility = visibility;
    info.is_static = is_static;
  }

  Type& type_;
};

// Adds a module-level custom attribute to the module named `assembly`.
void add_assembly_attribute(std::string_view assembly, ObjectPtr instance,
                            std::vector<Value> constructor_arguments = {});

#define PLATFORM_RTTI_CONCAT_INNER(a, b) a##b
#define PLATFORM_RTTI_CONCAT(a, b) PLATFORM_RTTI_CONCAT_INNER(a, b)

// Registers Class under FullName in module Module at start-up; the block that follows names its members
// through `type` (a TypeBuilder<Class>).
#define PLATFORM_RTTI_REGISTER(Class, FullName, Module)                                          \
  static void PLATFORM_RTTI_CONCAT(platform_rtti_define_,                                        \
                                   __LINE__)(::platform::rtti::TypeBuilder<Class> type);         \
  [[maybe_unused]] static const bool PLATFORM_RTTI_CONCAT(platform_rtti_registered_, __LINE__) = \
      (PLATFORM_RTTI_CONCAT(platform_rtti_define_,                                               \
                            __LINE__)(::platform::rtti::TypeBuilder<Class>(FullName, Module)),   \
       true);                                                                                    \
  static void PLATFORM_RTTI_CONCAT(platform_rtti_define_,                                        \
                                   __LINE__)([[maybe_unused]] ::platform::rtti::TypeBuilder<Class> type)

// Adds a module-level custom attribute at start-up, in the .cpp file of the code it describes:
//
//   PLATFORM_RTTI_ASSEMBLY_ATTRIBUTE("Varrowick.Items",
//                                    std::make_shared<MarkupResourceAttribute>("Items/ItemsPage.xml", ...),
//                                    {std::string("Items/ItemsPage.xml"), &type_of<ItemsPage>()});
#define PLATFORM_RTTI_ASSEMBLY_ATTRIBUTE(Module, ...)                                                    \
  [[maybe_unused]] static const bool PLATFORM_RTTI_CONCAT(platform_rtti_assembly_attribute_, __LINE__) = \
      (::platform::rtti::add_assembly_attribute(Module, __VA_ARGS__), true)

}  // namespace platform::rtti
