#pragma once
// How much markup may ask for. Markup can arrive from outside (the live link), so every size that costs
// memory, time or stack is bounded; each bound is far above what a real page needs, and markup beyond
// one is refused with a MarkupError at the place that goes over it.

#include <cstddef>
#include <string_view>

namespace platform::markup {

inline constexpr std::size_t kMostMarkupBytes = 4 * 1024 * 1024;
inline constexpr int kMostElements = 100'000;
// Attributes of one element, its namespace declarations included.
inline constexpr int kMostAttributes = 1'000;
// Namespace declarations in force at one element: its own and those of the elements around it. An XML
// parser finds the namespace of each element and prefixed attribute by searching the declarations in
// force (libxml2 walks them one by one), so this bounds the cost of every element, whatever is
// declared above it.
inline constexpr int kMostNamespacesInScope = 1'000;
// Elements inside elements, the root counted.
inline constexpr int kMostNestedElements = 128;
// Markup extensions inside markup extensions, the outermost counted.
inline constexpr int kMostNestedExtensions = 32;
inline constexpr int kMostTypeArguments = 8;

// MarkupError, at the place that goes over it, for a text longer than kMostMarkupBytes, more than
// kMostElements start tags, an element with more than kMostAttributes attributes or one with more
// than kMostNamespacesInScope namespace declarations in force. It reads only the
// tags, so it can run before an XML parser sees the text (libxml2 takes time quadratic in the
// attributes of one element).
void check_markup_limits(std::string_view text);

}  // namespace platform::markup
