#pragma once
// object_cast: dynamic_cast for objects of the run-time, with its answer remembered per (dynamic type,
// target type). Where a target sits inside an object depends only on the object's dynamic type (no class
// here inherits virtually), so the first cast of a type asks dynamic_cast and every later one is a
// table look-up: dynamic_cast across shared libraries compares type names as texts at every step.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace platform::rtti {

class Object;

namespace detail {

// The offsets learnt for one target type: from an object's Object part to its target part, by dynamic
// type. A fixed open-addressing table keyed by the type's identity, shared by all threads without a lock:
// a slot is claimed, its offset written, and only then its type published, so a reader that sees the
// type sees the offset. A full table learns nothing more (the casts it misses ask dynamic_cast).
class CastOffsets {
 public:
  static constexpr std::ptrdiff_t kNoTarget = PTRDIFF_MIN;

  constexpr CastOffsets() = default;

  // Whether the offset for `dynamic` was learnt; it is then in `offset`.
  bool find(const std::type_info* dynamic, std::ptrdiff_t& offset) const {
    std::size_t i = hash(dynamic);
    for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
      const std::type_info* type = slots_[i].type.load(std::memory_order_acquire);
      if (type == dynamic) {
        offset = slots_[i].offset.load(std::memory_order_relaxed);
        return true;
      }
      if (type == nullptr) {
        return false;
      }
    }
    return false;
  }

  void learn(const std::type_info* dynamic, std::ptrdiff_t offset) {
    std::size_t i = hash(dynamic);
    for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
      const std::type_info* type = slots_[i].type.load(std::memory_order_acquire);
      if (type == dynamic) {
        return;  // another thread learnt it
      }
      if (type == nullptr &&
          slots_[i].type.compare_exchange_strong(type, claimed(), std::memory_order_acquire)) {
        slots_[i].offset.store(offset, std::memory_order_relaxed);
        slots_[i].type.store(dynamic, std::memory_order_release);
        return;
      }
    }
  }

 private:
  static constexpr std::size_t kSlots = 256;  // a power of two

  struct Slot {
    std::atomic<const std::type_info*> type{nullptr};
    std::atomic<std::ptrdiff_t> offset{0};
  };

  // Marks a slot taken while its offset is written: no object's dynamic type.
  static const std::type_info* claimed() { return &typeid(CastOffsets); }

  static std::size_t hash(const std::type_info* type) {
    auto bits = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<std::size_t>((bits >> 3) ^ (bits >> 11)) & (kSlots - 1);
  }

  Slot slots_[kSlots];
};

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
    offsets.learn(dynamic, cast != nullptr
                               ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(base)
                               : detail::CastOffsets::kNoTarget);
    return cast;
  }
  if (known == detail::CastOffsets::kNoTarget) {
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
