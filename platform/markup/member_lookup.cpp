/*
 * Resolves the names written in markup to registered members and judges whether a value suits a
 * member's type. Lookups walk from the type itself up through its bases, so the nearest
 * declaration wins. The bindable property lookup underlies the others: general members try it
 * first, setters accept nothing else, and construction arguments are ruled out by it.
 */
#include "platform/markup/member_lookup.h"

#include "platform/markup/type_lookup.h"
#include "platform/ui/core/value_conversion.h"
#include "platform/ui/values/on_platform.h"

namespace platform::markup {
namespace {

constexpr std::string_view kPropertyFieldSuffix = "Property";

// The first public instance property of that name in the run-time's listing order (the type's own, then
// each base type's, nearest first), found without building the listing.
const rtti::PropertyInfo* find_property(const rtti::Type& type, std::string_view name) {
  for (const rtti::Type* level = &type; level != nullptr; level = level->base_type()) {
    for (const auto& property : level->declared_properties()) {
      if (property->name == name && !property->is_static && property->is_public()) {
        return property.get();
      }
    }
  }
  return nullptr;
}

// Only these three types take part in number conversion; any other numeric type must match
// directly.
bool is_number(const rtti::Type& type) {
  return &type == &rtti::type_of<double>() || &type == &rtti::type_of<std::int32_t>() ||
         &type == &rtti::type_of<std::int64_t>();
}

}  // namespace

std::shared_ptr<ui::BindableProperty> find_bindable_property(const rtti::Type& type, std::string_view name) {
  for (const rtti::Type* level = &type; level != nullptr; level = level->base_type()) {
    for (const auto& field : level->declared_fields()) {
      // The length test together with both ends makes this an exact match without building a
      // string: for "Text" the field must have 4 + 8 = 12 characters, start with "Text" and end
      // with "Property".
      if (field->is_static && field->is_public() &&
          field->name.size() == name.size() + kPropertyFieldSuffix.size() && field->name.starts_with(name) &&
          field->name.ends_with(kPropertyFieldSuffix)) {
        rtti::Value held = field->get({});
        // A field with a fitting name that holds something else does not end the search; a base
        // type may still have the right one.
        if (held.is<std::shared_ptr<ui::BindableProperty>>()) {
          return held.as<std::shared_ptr<ui::BindableProperty>>();
        }
      }
    }
  }
  return nullptr;
}

MemberMatch find_member(const rtti::Type& type, std::string_view name, SourcePosition position) {
  MemberMatch match;
  // A read-only bindable property is passed over, so the name can still match an event or the
  // plain property of that name.
  if (auto bindable = find_bindable_property(type, name); bindable && !bindable->is_read_only()) {
    match.bindable = std::move(bindable);
    return match;
  }
  if (const EventInfo* event = find_event(type, name)) {
    match.event = event;
    return match;
  }
  if (const rtti::PropertyInfo* property = find_property(type, name)) {
    match.property = property;
    return match;
  }
  throw MarkupError("'" + type.full_name() + "' has no property or event '" + excerpt(name) + "'", position);
}

std::shared_ptr<ui::BindableProperty> find_setter_property(const rtti::Type& target_type,
                                                           std::string_view name,
                                                           const NamespaceScope& namespaces,
                                                           SourcePosition position) {
  const rtti::Type* owner = &target_type;
  std::string_view property = name;
  // Splits at the last dot: "Grid.Row" gives owner "Grid" and property "Row", and "a.b.Row" gives
  // owner "a.b". Without a dot the style's target type is the owner.
  if (auto dot = name.rfind('.'); dot != std::string_view::npos) {
    owner = &find_type(resolve_type_name(name.substr(0, dot), namespaces, position), position);
    property = name.substr(dot + 1);
  }
  auto bindable = find_bindable_property(*owner, property);
  if (!bindable) {
    throw MarkupError(
        "'" + owner->full_name() + "' has no bindable property '" + excerpt(property) + "' for a setter",
        position);
  }
  return bindable;
}

const rtti::ConstructorInfo* construction_constructor(const rtti::Type& type, std::string_view name) {
  const rtti::PropertyInfo* property = find_property(type, name);
  if (property == nullptr || property->can_write() || find_bindable_property(type, name)) {
    return nullptr;
  }
  // The property may come from a base, but constructors are taken from the type itself. The
  // parameter type must be identical to the property's; a merely convertible one does not count.
  for (const auto& constructor : type.declared_constructors()) {
    if (constructor->is_public() && constructor->parameter_types.size() == 1 &&
        constructor->parameter_types.front() == property->property_type) {
      return constructor.get();
    }
  }
  return nullptr;
}

bool fits(const rtti::Value& value, const rtti::Type& type) {
  if (value.is_null()) {
    return !type.is_value_type() || type.is_nullable();
  }
  const rtti::Type& actual = *value.type();
  if (type.is_assignable_from(actual) ||
      (type.is_nullable() && type.element_type()->is_assignable_from(actual))) {
    return true;
  }
  // Reached only when the type does not accept the per-platform object itself. The value chosen
  // for the running platform then goes through all the same tests, null included.
  if (auto* per_platform = dynamic_cast<const ui::OnPlatformBase*>(value.object().get())) {
    return fits(per_platform->value_for_running_platform(), type);
  }
  if (is_number(actual) && is_number(type.is_nullable() ? *type.element_type() : type)) {
    try {
      // The conversion is tried only for its outcome and its result is dropped, so a number that
      // fits still has its old type.
      ui::convert_value(value, type.is_nullable() ? *type.element_type() : type);
      return true;
    } catch (const InvalidCastError&) {
      return false;
    }
  }
  return false;
}

}  // namespace platform::markup
