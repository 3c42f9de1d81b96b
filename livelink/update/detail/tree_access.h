#pragma once
// The element tree as the page update walks it: values of elements, their parent links and logical
// children, and the application.

#include <vector>

#include "platform/rtti/rtti.h"

namespace varrowick::livelink::detail {

bool IsElement(const platform::rtti::Value& value);
// The overriding parent when one is set, else the real parent; none at the top.
platform::rtti::Value ParentOf(const platform::rtti::Value& element);
std::vector<platform::rtti::Value> LogicalChildren(const platform::rtti::Value& element);
// The current application; none when there is none.
platform::rtti::Value ApplicationValue();
platform::rtti::Value MainPageValue();

}  // namespace varrowick::livelink::detail
