#pragma once
// The element tree as the page update walks it: values of elements, their parent links and logical
// children, and the application.

#include <vector>

#include "platform/rtti/rtti.h"

namespace varrowick::livelink::detail {

bool is_element(const platform::rtti::Value& value);
// The overriding parent when one is set, else the real parent; none at the top.
platform::rtti::Value parent_of(const platform::rtti::Value& element);
std::vector<platform::rtti::Value> logical_children(const platform::rtti::Value& element);
// The current application; none when there is none.
platform::rtti::Value application_value();
platform::rtti::Value main_page_value();

}  // namespace varrowick::livelink::detail
