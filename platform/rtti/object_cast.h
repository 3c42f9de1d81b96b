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
#include <vector>

namespace platform::rtti {

class Object;

namespace detail {

// The offsets learnt for one target type: from an object's Object part to its target part, by dynamic
// type. An open-addressing table keyed by the type's identity; one per thread, so it needs no lock.
class CastOffsets {
 public:
  static constexpr std::ptrdiff_t kNoTarget = PTRDIFF_MIN;

  // The offset for `dynamic`, or null when it was not learnt yet.
  const std::ptrdiff_t* find(const std::type_info* dynamic) const {
    if (slots_.empty()) {
      return nullptr;
    }
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(dynamic) & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.type == dynamic) {
        return &slot.offset;
      }
      if (slot.type == nullptr) {
        return nullptr;
      }
    }
  }

  void learn(const std::type_info* dynamic, std::ptrdiff_t offset) {
    if ((used_ + 1) * 2 > slots_.size()) {
      grow();
    }
    place(dynamic, offset);
    ++used_;
  }

 private:
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
  };

  static std::size_t hash(const std::type_info* type) {
    auto bits = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<std::size_t>((bits >> 3) ^ (bits >> 11));
  }

  void place(const std::type_info* dynamic, std::ptrdiff_t offset) {
    std::size_t mask = slots_.size() - 1;
    std::size_t i = hash(dynamic) & mask;
    while (slots_[i].type != nullptr) {
      i = (i + 1) & mask;
    }
    slots_[i] = Slot{dynamic, offset};
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    for (const Slot& slot : old) {
      if (slot.type != nullptr) {
        place(slot.type, slot.offset);
      }
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

template <class T>
CastOffsets& cast_offsets() {
  thread_local CastOffsets offsets;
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
  const std::ptrdiff_t* known = offsets.find(dynamic);
  if (known == nullptr) {
    T* cast = dynamic_cast<T*>(base);
    offsets.learn(dynamic, cast != nullptr
                               ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(base)
                               : detail::CastOffsets::kNoTarget);
    return cast;
  }
  if (*known == detail::CastOffsets::kNoTarget) {
    return nullptr;
  }
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + *known);
}

// The same for shared ownership: the result shares ownership with `object`.
template <class T, class From>
std::shared_ptr<T> object_pointer_cast(const std::shared_ptr<From>& object) {
  T* cast = object_cast<T>(object.get());
  return cast != nullptr ? std::shared_ptr<T>(object, cast) : nullptr;
}

}  // namespace platform::rtti
