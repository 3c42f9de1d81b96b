#pragma once
// The namespaces of markup and the full names they give type names (internal to the planner).

#include <string>
#include <string_view>
#include <utility>

#include "platform/markup/syntax/markup_plan.h"

namespace platform::markup::detail {

enum class NamespaceKind { Toolkit, Markup, Design, Program };

struct TypeNamespace {
  NamespaceKind kind;
  std::string name;    // program: the type namespace
  std::string module;  // program: the module, when the declaration names one
};

// MarkupError for an empty or unknown namespace name.
TypeNamespace classify_namespace(std::string_view uri, SourcePosition position);

// The candidates of `local` (with a generic suffix such as "<Platform.Double>") in a namespace.
TypeRef type_in(const TypeNamespace& space, std::string_view local, std::string_view generic_suffix,
                std::string written, SourcePosition position);

// "p:Local" -> {"p", "Local"}; "Local" -> {"", "Local"}.
std::pair<std::string_view, std::string_view> split_prefix(std::string_view qualified);

// The namespace name that a prefix ("" for the default) stands for; MarkupError when undeclared.
std::string_view namespace_of_prefix(std::string_view prefix, const NamespaceScope& namespaces,
                                     SourcePosition position);

}  // namespace platform::markup::detail
