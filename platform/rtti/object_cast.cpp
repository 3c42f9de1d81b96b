#include "platform/rtti/object_cast.h"

namespace platform::rtti::detail {
namespace {

// Marks a slot taken while its target and offset are written: an address no type has.
const std::type_info* claimed() {
  static const char kMarker = 0;
  return reinterpret_cast<const std::type_info*>(&kMarker);
}

// A target's casts go to a run of slots of their own (kRun, where the target hashes to), so that a
// target met by many dynamic types touches one or two pages of the table, not one page per cast.
constexpr std::size_t kRun = 64;

std::size_t hash(const std::type_info* dynamic, const std::type_info* target) {
  auto of = [](const std::type_info* type) {
    auto bits = reinterpret_cast<std::uintptr_t>(type);
    return static_cast<std::size_t>((bits >> 4) ^ (bits >> 13));
  };
  return of(target) * kRun + of(dynamic) % kRun;
}

}  // namespace

bool SharedCastOffsets::find(const std::type_info* dynamic, const std::type_info* target,
                             std::ptrdiff_t& offset) const {
  std::size_t i = hash(dynamic, target) & (kSlots - 1);
  for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
    const std::type_info* held = slots_[i].dynamic.load(std::memory_order_acquire);
    if (held == nullptr) {
      return false;
    }
    if (held == dynamic && slots_[i].target.load(std::memory_order_relaxed) == target) {
      offset = slots_[i].offset.load(std::memory_order_relaxed);
      return true;
    }
  }
  return false;
}

void SharedCastOffsets::put(const std::type_info* dynamic, const std::type_info* target,
                            std::ptrdiff_t offset) {
  std::size_t i = hash(dynamic, target) & (kSlots - 1);
  for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
    const std::type_info* held = slots_[i].dynamic.load(std::memory_order_acquire);
    if (held == dynamic && slots_[i].target.load(std::memory_order_relaxed) == target) {
      return;  // the offset of a cast never changes
    }
    if (held == nullptr &&
        slots_[i].dynamic.compare_exchange_strong(held, claimed(), std::memory_order_acquire)) {
      slots_[i].target.store(target, std::memory_order_relaxed);
      slots_[i].offset.store(offset, std::memory_order_relaxed);
      slots_[i].dynamic.store(dynamic, std::memory_order_release);
      return;
    }
  }
}

SharedCastOffsets& shared_cast_offsets() {
  static constinit SharedCastOffsets table;
  return table;
}

}  // namespace platform::rtti::detail
