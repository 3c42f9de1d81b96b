#pragma once
// PublishedTable: a fixed open-addressing table from an identity (a pointer never dereferenced) to a small
// value, read by every thread without a lock. A writer claims a slot, writes its value and only then
// publishes its key, so a reader that finds a key finds the value written with it. A value put again for a
// key already there replaces it. A key lives at most MaxProbes slots from where it hashes, so a look-up
// never walks further; a key with no free slot that near is not taken (put says so), nor is any once the
// table is full: callers treat a miss as "not known" or keep the key elsewhere.

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform::rtti {

template <class Key, class Value, std::size_t Slots, std::size_t MaxProbes = Slots>
class PublishedTable {
  static_assert((Slots & (Slots - 1)) == 0, "the slot count is a power of two");
  static_assert(MaxProbes >= 1 && MaxProbes <= Slots, "a key is looked for in at least one slot");

 public:
  constexpr PublishedTable() = default;

  // Whether `key` is in the table; its value is then in `value`.
  bool find(const Key* key, Value& value) const {
    std::size_t i = hash(key);
    for (std::size_t probe = 0; probe < MaxProbes; ++probe, i = (i + 1) & (Slots - 1)) {
      const Key* held = slots_[i].key.load(std::memory_order_acquire);
      if (held == key) {
        value = slots_[i].value.load(std::memory_order_acquire);
        return true;
      }
      if (held == nullptr) {
        return false;
      }
    }
    return false;
  }

  // Whether the table holds `key` with `value` now (false: it is full).
  bool put(const Key* key, Value value) {
    std::size_t i = hash(key);
    for (std::size_t probe = 0; probe < MaxProbes; ++probe, i = (i + 1) & (Slots - 1)) {
      const Key* held = slots_[i].key.load(std::memory_order_acquire);
      if (held == key) {
        slots_[i].value.store(value, std::memory_order_release);
        return true;
      }
      if (held == nullptr &&
          slots_[i].key.compare_exchange_strong(held, claimed(), std::memory_order_acquire)) {
        slots_[i].value.store(value, std::memory_order_relaxed);
        slots_[i].key.store(key, std::memory_order_release);
        return true;
      }
    }
    return false;
  }

 private:
  struct Slot {
    std::atomic<const Key*> key{nullptr};
    std::atomic<Value> value{};
  };

  // Marks a slot taken while its value is written: an address no key has.
  static const Key* claimed() {
    static const char kMarker = 0;
    return reinterpret_cast<const Key*>(&kMarker);
  }

  static std::size_t hash(const Key* key) {
    auto bits = reinterpret_cast<std::uintptr_t>(key);
    return static_cast<std::size_t>((bits >> 4) ^ (bits >> 12)) & (Slots - 1);
  }

  Slot slots_[Slots];
};

}  // namespace platform::rtti
