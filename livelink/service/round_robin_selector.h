#pragma once
// Hands out the items of a fixed, non-empty list in turn, starting again after the last.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/errors/errors.h"

namespace varrowick::livelink {

template <class Item>
class RoundRobinSelector {
 public:
  static constexpr std::string_view kEmptyMessage = "a round-robin selector needs at least one item";

  // Throws platform::InvalidOperationError when `items` is empty.
  explicit RoundRobinSelector(std::vector<Item> items) : items_(std::move(items)) {
    if (items_.empty()) {
      throw platform::InvalidOperationError(std::string(kEmptyMessage));
    }
  }

  // The cursor stays below the item count, so the cycle goes on evenly however long it runs.
  const Item& Next() {
    const Item& item = items_[static_cast<std::size_t>(cursor_)];
    cursor_ = static_cast<std::int32_t>((static_cast<std::size_t>(cursor_) + 1) % items_.size());
    return item;
  }

 private:
  std::vector<Item> items_;
  std::int32_t cursor_ = 0;
};

}  // namespace varrowick::livelink
