#pragma once
// Fixed names of the page markup format that the rewriter filters by: the same texts the markup loader
// and compiler use.

#include <string_view>

#include "platform/markup/syntax/markup_format.h"

namespace varrowick::livelink::rewrite_filters {

// The keyword with which XML declares namespaces (xmlns="..." and xmlns:p="...").
inline constexpr std::string_view kNamespaceDeclaration = "xmlns";

// The markup's own namespace and its prefix (xmlns:x="urn:varrowick:markup").
using platform::markup::format::kMarkupNamespace;
using platform::markup::format::kMarkupPrefix;

// Attributes that only design tools read; left out of markup loaded at run time.
using platform::markup::format::kDesignNamespace;

// x:Class on the root names the page class the markup was written for; a loaded page already is one.
using platform::markup::format::kClassAttribute;

// x:Name names an element; the rewriter collects these names beside the text.
using platform::markup::format::kNameAttribute;

}  // namespace varrowick::livelink::rewrite_filters
