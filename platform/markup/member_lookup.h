#pragma once
// Finding the members markup names on registered types: bindable properties (through their static
// "<Name>Property" fields), events, properties, static members and construction arguments. Only public,
// registered members are found: markup that arrives from outside can set nothing else.

#include <functional>
#include <memory>
#include <string_view>

#include "platform/markup/events.h"
#include "platform/markup/syntax/markup_document.h"
#include "platform/rtti/rtti.h"
#include "platform/ui/bindable/bindable_property.h"

namespace platform::markup {

// One of the three is set.
struct MemberMatch {
  std::shared_ptr<ui::BindableProperty> bindable;
  const EventInfo* event = nullptr;
  const rtti::PropertyInfo* property = nullptr;
};

// A settable bindable property, else an event, else a property of `type` (or its bases) named `name`;
// MarkupError when there is none.
MemberMatch find_member(const rtti::Type& type, std::string_view name, SourcePosition position);

// The bindable property held by the public static field "<name>Property" of `type` or a base; null
// when there is none.
std::shared_ptr<ui::BindableProperty> find_bindable_property(const rtti::Type& type, std::string_view name);

// A style setter's property: "Name" on the style's target type, or "Owner.Name" (attached);
// MarkupError when there is none.
std::shared_ptr<ui::BindableProperty> find_setter_property(const rtti::Type& target_type,
                                                           std::string_view name,
                                                           const NamespaceScope& namespaces,
                                                           SourcePosition position);

// For a read-only property `name` of `type` (not bindable): the public constructor that takes one value
// of the property's type, which makes the property a construction argument; null otherwise.
const rtti::ConstructorInfo* construction_constructor(const rtti::Type& type, std::string_view name);

// Whether a value may be set where `type` is expected: it is one (a number of another kind will do for
// a number), or a per-platform value whose value for the running platform is one. None fits every type
// that is not a value type.
bool fits(const rtti::Value& value, const rtti::Type& type);

}  // namespace platform::markup
