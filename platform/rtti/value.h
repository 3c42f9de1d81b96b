#pragma once
// Object, the base of every class that run-time type information can reach, and Value, a type-erased value
// that knows its run-time type: none, a flag, a whole number, a floating-point number, a text, a type, or
// an object (shared ownership). Values of registered value types (colours, enumerations, ...) are boxed
// into objects.

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/errors/errors.h"
#include "platform/rtti/object_cast.h"

namespace platform::rtti {

class Type;

// Base of every reference type that run-time look-ups can create, read or invoke.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  // The most derived registered type of the object.
  virtual const Type& runtime_type() const;
};

using ObjectPtr = std::shared_ptr<Object>;

// The run-time type of T: registered classes, value types and enumerations, and the built-in types
// (flag, whole numbers, floating-point number, text, type, object). Defined in type.h.
template <class T>
const Type& type_of();

// Put in the body of every registered class so its objects report their own type.
#define PLATFORM_RTTI_OBJECT(Class)                             \
 public:                                                        \
  const ::platform::rtti::Type& runtime_type() const override { \
    return ::platform::rtti::type_of<Class>();                  \
  }

template <class T>
struct ValueTraits;

class Value {
 public:
  using Storage = std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string,
                               const Type*, ObjectPtr>;

  Value() = default;
  Value(std::nullptr_t) {}  // NOLINT: none converts implicitly, as in the languages this stands for
  template <class T>
  requires(!std::is_same_v<std::remove_cvref_t<T>, Value> && !std::is_same_v<std::remove_cvref_t<T>, Storage>)
      Value(T&& value)  // NOLINT: values convert implicitly into the erased form
      : Value(ValueTraits<std::remove_cvref_t<T>>::to(std::forward<T>(value))) {}

  static Value from_storage(Storage storage) {
    Value v;
    v.storage_ = std::move(storage);
    return v;
  }

  bool is_null() const noexcept {
    if (auto* object = std::get_if<ObjectPtr>(&storage_)) {
      return *object == nullptr;
    }
    return std::holds_alternative<std::monostate>(storage_);
  }
  explicit operator bool() const noexcept { return !is_null(); }

  // The run-time type of the value; null for none.
  const Type* type() const;
  const Storage& storage() const noexcept { return storage_; }
  // The object held, or null for none and for values that are no object.
  ObjectPtr object() const {
    auto* object = std::get_if<ObjectPtr>(&storage_);
    return object ? *object : nullptr;
  }
  // The object held, without sharing its ownership; null as above.
  Object* object_ptr() const noexcept {
    auto* object = std::get_if<ObjectPtr>(&storage_);
    return object ? object->get() : nullptr;
  }

  // The value as a T; fails with InvalidCastError when it is not one.
  template <class T>
  T as() const {
    return ValueTraits<T>::from(*this);
  }
  // Whether as<T>() would succeed on a value that is not none.
  template <class T>
  bool is() const {
    if (is_null()) {
      return false;
    }
    try {
      (void)as<T>();
      return true;
    } catch (const InvalidCastError&) {
      return false;
    }
  }

  // Objects compare by identity, other values by content.
  friend bool operator==(const Value& a, const Value& b);

 private:
  Storage storage_;
};

[[noreturn]] void throw_invalid_cast(const Value& value, const Type& wanted);

// A registered value type's value, boxed so that it can travel as an object.
template <class T>
class Boxed final : public Object {
 public:
  explicit Boxed(T value) : value_(std::move(value)) {}
  const Type& runtime_type() const override { return type_of<T>(); }
  const T& value() const { return value_; }

 private:
  T value_;
};

// A sequence that run-time look-ups can walk without knowing its C++ type (arrays, the toolkit's
// collections). A class that implements it derives from Object too and registers it with implements<>().
class Enumerable {
 public:
  virtual ~Enumerable() = default;
  // The items as they are now, in order.
  virtual std::vector<Value> enumerate() const = 0;
};

// The items of a value that is an Enumerable object; none for none and for any other value.
std::optional<std::vector<Value>> items_of(const Value& value);

// A one-dimensional array of values of one element type.
class Array final : public Object, public Enumerable {
 public:
  Array(const Type& element_type, std::vector<Value> items)
      : element_type_(&element_type), items_(std::move(items)) {}
  const Type& runtime_type() const override;
  const Type& element_type() const { return *element_type_; }
  const std::vector<Value>& items() const { return items_; }
  std::vector<Value>& items() { return items_; }
  std::vector<Value> enumerate() const override { return items_; }

 private:
  const Type* element_type_;
  std::vector<Value> items_;
};

// --- Conversions between C++ values and Value ---

template <class T>
struct ValueTraits {
  static_assert(!std::is_arithmetic_v<T>, "use bool, std::int32_t, std::int64_t or double");
  // Any other type is a registered value type, carried boxed.
  static Value to(T value) {
    return Value::from_storage(ObjectPtr(std::make_shared<Boxed<T>>(std::move(value))));
  }
  static T from(const Value& value) {
    if (auto* boxed = object_cast<const Boxed<T>>(value.object_ptr())) {
      return boxed->value();
    }
    throw_invalid_cast(value, type_of<T>());
  }
};

template <class T>
requires std::same_as<T, bool> || std::same_as<T, std::int32_t> || std::same_as<T, std::int64_t> ||
    std::same_as<T, double> || std::same_as<T, std::string> || std::same_as<T, const Type*>
struct ValueTraits<T> {
  static Value to(T value) {
    if constexpr (std::is_pointer_v<T>) {
      if (value == nullptr) {
        return {};  // no type is none, like an empty object reference
      }
    }
    return Value::from_storage(std::move(value));
  }
  static T from(const Value& value) {
    if (auto* held = std::get_if<T>(&value.storage())) {
      return *held;
    }
    if constexpr (std::is_pointer_v<T>) {
      if (value.is_null()) {
        return nullptr;
      }
    }
    throw_invalid_cast(value, type_of<T>());
  }
};

template <>
struct ValueTraits<float> {
  static Value to(float value) { return Value::from_storage(static_cast<double>(value)); }
  static float from(const Value& value) { return static_cast<float>(ValueTraits<double>::from(value)); }
};

template <>
struct ValueTraits<const char*> {
  static Value to(const char* value) { return Value::from_storage(std::string(value)); }
};

template <std::size_t N>
struct ValueTraits<char[N]> {
  static Value to(const char (&value)[N]) { return Value::from_storage(std::string(value)); }
};

template <>
struct ValueTraits<std::string_view> {
  static Value to(std::string_view value) { return Value::from_storage(std::string(value)); }
};

template <>
struct ValueTraits<Type> {
  static Value to(const Type& value) { return Value::from_storage(&value); }
};

template <>
struct ValueTraits<Value> {
  static Value to(Value value) { return value; }
  static Value from(const Value& value) { return value; }
};

template <class U>
requires std::is_polymorphic_v<U>
struct ValueTraits<std::shared_ptr<U>> {
  static Value to(std::shared_ptr<U> value) {
    if constexpr (std::derived_from<U, Object>) {
      return Value::from_storage(ObjectPtr(std::move(value)));
    } else {
      // An interface: the object behind it is an Object too.
      return Value::from_storage(std::dynamic_pointer_cast<Object>(std::move(value)));
    }
  }
  static std::shared_ptr<U> from(const Value& value) {
    if (value.is_null()) {
      return nullptr;
    }
    if (auto* object = std::get_if<ObjectPtr>(&value.storage())) {
      if (auto cast = object_pointer_cast<U>(*object)) {
        return cast;
      }
    }
    throw_invalid_cast(value, type_of<U>());
  }
};

template <class U>
struct ValueTraits<std::optional<U>> {
  static Value to(std::optional<U> value) { return value ? Value(std::move(*value)) : Value(); }
  static std::optional<U> from(const Value& value) {
    if (value.is_null()) {
      return std::nullopt;
    }
    return ValueTraits<U>::from(value);
  }
};

template <class U>
struct ValueTraits<std::vector<U>> {
  static Value to(std::vector<U> values) {
    std::vector<Value> items;
    items.reserve(values.size());
    for (auto& v : values) {
      items.emplace_back(std::move(v));
    }
    return Value::from_storage(ObjectPtr(std::make_shared<Array>(type_of<U>(), std::move(items))));
  }
  static std::vector<U> from(const Value& value) {
    auto* array = object_cast<const Array>(value.object_ptr());
    if (array == nullptr) {
      throw_invalid_cast(value, type_of<std::vector<U>>());
    }
    std::vector<U> out;
    out.reserve(array->items().size());
    for (const auto& item : array->items()) {
      out.push_back(item.as<U>());
    }
    return out;
  }
};

}  // namespace platform::rtti
