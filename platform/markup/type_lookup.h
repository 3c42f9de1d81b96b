#pragma once
// Finding the types markup names among the registered types: only a registered type can be created.

#include "platform/markup/syntax/markup_plan.h"
#include "platform/rtti/rtti.h"

namespace platform::markup {

// The first registered candidate; null when none is registered.
const rtti::Type* try_find_type(const TypeRef& type);
// MarkupError at `position` when no candidate is registered.
const rtti::Type& find_type(const TypeRef& type, SourcePosition position);

}  // namespace platform::markup
