#pragma once
// Internal to the planner: what a markup extension in an attribute value stands for, and the parts of
// the plan it gives.

#include <optional>

#include "platform/markup/syntax/extension_syntax.h"
#include "platform/markup/syntax/markup_plan.h"

namespace platform::markup::detail {

enum class ExtensionKind {
  Binding,        // {Binding ...}: a binding description object
  Null,           // {x:Null}
  StaticMember,   // {x:Static Type.Member}
  Type,           // {x:Type Type}
  TypedTemplate,  // {DataTemplate Type}: a data template object
  Object,         // any other extension: an object whose provided value is set
};

// MarkupError for an unknown extension of the markup namespace.
ExtensionKind extension_kind(const ExtensionSyntax& extension, const NamespaceScope& namespaces);

// The object an extension creates in step 1: a binding, a typed data template or an extension object
// (its named text arguments may be construction arguments). None for the kinds that create nothing.
std::optional<CreateStep> extension_creation(const ExtensionSyntax& extension,
                                             const NamespaceScope& namespaces);

// The value of an extension that creates nothing: none, a static member or a type.
ValueRef constant_extension_value(const ExtensionSyntax& extension, const NamespaceScope& namespaces);

}  // namespace platform::markup::detail
