#pragma once
// object_cast: dynamic_cast for objects of the run-time, with its answer remembered per (dynamic type,
// target type). Where a target sits inside an object depends only on the object's dynamic type (no class
// here inherits virtually), so the first cast of a type asks dynamic_cast and every later one is a
// table look-up: dynamic_cast across shared libraries compares type names as texts at every step.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/rtti/published_table.h"

namespace platform::rtti {

class Object;

namespace detail {

// Where a cast to one target type lands: the offset from an object's Object part to its target part, by
// the object's dynamic type, shared by all threads. A full table learns nothing more (the casts it misses
// ask dynamic_cast).
using CastOffsets = PublishedTable<std::type_info, std::ptrdiff_t, 256>;
inline constexpr std::ptrdiff_t kNoTarget = PTRDIFF_MIN;

template <class T>
CastOffsets& cast_offsets() {
  static constinit CastOffsets offsets;
  return offsets;
}

}  // namespace detail

// The object as a T (a class or an interface it implements), or null when it is none.
template <class T, class From>
T* object_cast(From* object) {
  static_assert(std::is_base_of_v<Object, std::remove_const_t<From>>, "casts start from run-time objects");
  using Source = std::conditional_t<std::is_const_v<From>, const Object, Object>;
  using Byte = std::conditional_t<std::is_const_v<T>, const char, char>;
  if (object == nullptr) {
    return nullptr;
  }
  Source* base = object;
  const std::type_info* dynamic = &typeid(*base);
  auto& offsets = detail::cast_offsets<std::remove_const_t<T>>();
  std::ptrdiff_t known = 0;
  if (!offsets.find(dynamic, known)) {
    T* cast = dynamic_cast<T*>(base);
    offsets.put(dynamic, cast != nullptr
                             ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(base)
                             : detail::kNoTarget);
    return cast;
  }
  if (known == detail::kNoTarget) {
    return nullptr;
  }
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + known);
}

// The same for shared ownership: the result shares ownership with `object`.
template <class T, class From>
std::shared_ptr<T> object_pointer_cast(const std::shared_ptr<From>& object) {
  T* cast = object_cast<T>(object.get());
  return cast != nullptr ? std::shared_ptr<T>(object, cast) : nullptr;
}

}  // namespace platform::rtti
