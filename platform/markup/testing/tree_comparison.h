#pragma once
// Compares two element trees the way page tests need: equal when their objects are of the same kinds
// and have the same set values, bindings, hooked handlers and names. Every compiled page's test builds
// the page by its BuildLayout and by run-time loading of its markup and compares the two.

#include <optional>
#include <string>

#include "platform/rtti/rtti.h"

namespace platform::markup::testing {

// None when the trees are equal; otherwise where the first difference is and what it is, e.g.
// "SamplePage/Content:StackLayout/Children[1]:ListView: value RowHeight: 80 vs 60".
std::optional<std::string> first_difference(const rtti::Object& a, const rtti::Object& b);

}  // namespace platform::markup::testing
