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
// Elements inside elements, the root counted.
inline constexpr int kMostNestedElements = 128;
// Markup extensions inside markup extensions, the outermost counted.
inline constexpr int kMostNestedExtensions = 32;
inline constexpr int kMostTypeArguments = 8;

// MarkupError, at the place that goes over it, for a text longer than kMostMarkupBytes, more than
// kMostElements start tags or an element with more than kMostAttributes attributes. It reads only the
// tags, so it can run before an XML parser sees the text (libxml2 takes time quadratic in the
// attributes of one element).
void check_markup_limits(std::string_view text);

}  // namespace platform::markup
