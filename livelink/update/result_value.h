#pragma once
// What one step of the tree walk reports: a reloaded markup owner (code 1), or nothing (code 0).

#include <cstdint>
#include <utility>

#include "platform/rtti/rtti.h"

namespace varrowick::livelink {

struct ResultValue {
  ResultValue() = default;
  ResultValue(platform::rtti::Value element, std::int32_t code) : Element(std::move(element)), Code(code) {}

  static ResultValue empty() { return {}; }
  static ResultValue from(platform::rtti::Value element) { return {std::move(element), 1}; }

  platform::rtti::Value Element;
  std::int32_t Code = 0;
};

}  // namespace varrowick::livelink
