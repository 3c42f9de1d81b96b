#pragma once
// Fixed names of the page markup format that the rewriter filters by. The markup compiler and loader
// use the same texts.

#include <string_view>

namespace varrowick::livelink::markup_names {

// The keyword with which XML declares namespaces (xmlns="..." and xmlns:p="...").
inline constexpr std::string_view kNamespaceDeclaration = "xmlns";

// The markup's own namespace, declared with the prefix below (xmlns:x="urn:varrowick:markup").
inline constexpr std::string_view kMarkupNamespace = "urn:varrowick:markup";
inline constexpr std::string_view kMarkupPrefix = "x";

// Attributes that only design tools read; left out of markup loaded at run time.
inline constexpr std::string_view kDesignNamespace = "urn:varrowick:design";

// x:Class on the root names the page class the markup was written for; a loaded page already is one.
inline constexpr std::string_view kClassAttribute = "Class";

// x:Name names an element; the rewriter collects these names beside the text.
inline constexpr std::string_view kNameAttribute = "Name";

}  // namespace varrowick::livelink::markup_names
