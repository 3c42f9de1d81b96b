#pragma once
// Finding the types markup names among the registered types: only a registered type can be created.

#include "platform/markup/compiled_texts.h"
#include "platform/markup/syntax/markup_plan.h"
#include "platform/rtti/rtti.h"

namespace platform::markup {

// The first registered candidate; null when none is registered.
const rtti::Type* try_find_type(const TypeRef& type);
// MarkupError at `position` when no candidate is registered.
const rtti::Type& find_type(const TypeRef& type, SourcePosition position);
// The same for a type of a compiled page's tables; null names no type.
const rtti::Type& find_type(const compiled::TypeText* type, SourcePosition position);

// The type as the markup writes it.
inline std::string_view written_name(const TypeRef& type) {
  return type.written;
}
inline std::string_view written_name(const compiled::TypeText* type) {
  return type != nullptr ? type->written : std::string_view();
}

// Whether markup may create objects of `type`: what a page is made of, that is elements and other
// bindable objects, the format's own building blocks (styles, setters, resource dictionaries, data
// templates, per-platform values, bindings) and markup extensions; never an application (it would make
// itself the current one) nor a page that only an application holds (a master-detail page, a shell),
// which markup can only be loaded into. Values (colours, numbers, ...) are converted from their text,
// never constructed. Markup that arrives from outside can make nothing else.
bool markup_can_create(const rtti::Type& type);

}  // namespace platform::markup
