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

#include "platform/rtti/published_table.h"

namespace platform::rtti {

class Object;

namespace detail {

inline constexpr std::ptrdiff_t kNoTarget = PTRDIFF_MIN;

// Where a cast to one target type lands: the offset from an object's Object part to its target part, by
// the object's dynamic type, shared by all threads. Each target has a few slots of its own, enough for
// the dynamic types most targets meet, and small, so that the tables of many targets share a page of
// memory: a process's first casts would otherwise each touch a fresh page, which costs far more than
// the dynamic_cast it saves. The casts of a target met by more dynamic types go to one table that all
// targets share (shared_cast_offsets).
struct CastOffsets {
  // A look-up walks at most a few slots: a target met by many dynamic types keeps the ones that would
  // sit far from home in the shared table instead of making every look-up of its own long.
  PublishedTable<std::type_info, std::ptrdiff_t, 32, 4> own;
  std::atomic<bool> overflowed{false};  // some of this target's casts are in the shared table
};

template <class T>
CastOffsets& cast_offsets() {
  static constinit CastOffsets offsets;
  return offsets;
}

// The casts that did not fit their target's own slots, by (dynamic type, target type), shared by all
// threads without a lock like PublishedTable. A full table learns nothing more (the casts it misses ask
// dynamic_cast).
class SharedCastOffsets {
 public:
  constexpr SharedCastOffsets() = default;

  // Whether the table holds the cast of `dynamic` to `target`; its offset is then in `offset`.
  bool find(const std::type_info* dynamic, const std::type_info* target, std::ptrdiff_t& offset) const;
  void put(const std::type_info* dynamic, const std::type_info* target, std::ptrdiff_t offset);

 private:
  static constexpr std::size_t kSlots = 4096;

  struct Slot {
    std::atomic<const std::type_info*> dynamic{nullptr};  // published last
    std::atomic<const std::type_info*> target{nullptr};
    std::atomic<std::ptrdiff_t> offset{0};
  };

  Slot slots_[kSlots];
};

SharedCastOffsets& shared_cast_offsets();

// The offset of `object`'s part of type T from its Object part, or kNoTarget, found by dynamic_cast and
// remembered.
template <class T, class Source>
std::ptrdiff_t learn_cast(Source* base, const std::type_info* dynamic, CastOffsets& offsets) {
  T* cast = dynamic_cast<T*>(base);
  const std::ptrdiff_t offset =
      cast != nullptr ? reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(base) : kNoTarget;
  if (!offsets.own.put(dynamic, offset)) {
    offsets.overflowed.store(true, std::memory_order_release);
    shared_cast_offsets().put(dynamic, &typeid(std::remove_const_t<T>), offset);
  }
  return offset;
}

// The offset of `base`'s part of type T when its target's own slots do not hold it: from the shared
// table, else learnt. Kept out of line so that the look-up in the own slots, which answers nearly every
// cast, stays small enough to be inlined where casts are made.
template <class T, class Source>
[[gnu::noinline]] std::ptrdiff_t find_elsewhere_or_learn_cast(Source* base, const std::type_info* dynamic,
                                                              CastOffsets& offsets) {
  std::ptrdiff_t known = 0;
  if (offsets.overflowed.load(std::memory_order_acquire) &&
      shared_cast_offsets().find(dynamic, &typeid(std::remove_const_t<T>), known)) {
    return known;
  }
  return learn_cast<T>(base, dynamic, offsets);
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
  if (!offsets.own.find(dynamic, known)) {
    known = detail::find_elsewhere_or_learn_cast<T>(base, dynamic, offsets);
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
