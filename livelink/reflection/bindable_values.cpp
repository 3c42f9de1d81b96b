// The bindable-property values stored on an element, read and set through the toolkit's members by name.

#include <string>

#include "livelink/reflection/assembly_type_map.h"
#include "livelink/reflection/reflection_extensions.h"
#include "livelink/reflection/toolkit_contract.h"

namespace varrowick::livelink {

using platform::rtti::Type;
using platform::rtti::type_of;
using platform::rtti::Value;

namespace {

bool is_bindable_property(const Value& value) {
  return ReflectionExtensions::IsOfTypeName(value, toolkit_contract::kBindablePropertyType);
}

// The bindable property an entry of the store is for: a key/value entry's key, a context's property field.
Value entry_property(const Value& entry) {
  // An entry that is none has no type to ask for its name; the none returned here fails
  // is_bindable_property, so the walk passes over it.
  if (entry.is_null()) {
    return {};
  }
  // Only the start of the full name is compared, so what follows the prefix plays no part.
  if (entry.type()->full_name().starts_with(toolkit_contract::kKeyValueEntryTypePrefix)) {
    return ReflectionExtensions::GetPropertyValue(entry, toolkit_contract::kEntryKeyProperty);
  }
  // Every other entry is taken for a context; one without this field makes GetFieldValue throw,
  // which ends the walk.
  return ReflectionExtensions::GetFieldValue(entry, toolkit_contract::kContextPropertyField);
}

std::vector<Value> store_entries(const Value& element) {
  Value store = ReflectionExtensions::GetFieldValue(element, toolkit_contract::kBindableStoreField);
  // A store field holding none gives an empty walk, while an element without the field, or one
  // that is none, has already failed in GetFieldValue.
  if (store.is_null()) {
    return {};
  }
  auto entries = platform::rtti::items_of(store);
  if (!entries) {
    throw platform::InvalidCastError("the bindable-value store of '" + element.type()->full_name() +
                                     "' is not a sequence");
  }
  return std::move(*entries);
}

}  // namespace

// The store is read in begin(), not here, and the iterator computes its first item at once, so the
// errors of store_entries come out of begin(). The cursor then works through the entries it took
// at that moment.
LazySequence<Value> ReflectionExtensions::GetSetBindableProperties(const Value& element) {
  return LazySequence<Value>([element] {
    return [entries = store_entries(element), next = std::size_t{0}]() mutable -> std::optional<Value> {
      while (next < entries.size()) {
        Value property = entry_property(entries[next++]);
        if (is_bindable_property(property)) {
          return property;
        }
      }
      return std::nullopt;
    };
  });
}

// The walk stops at the first match, so later entries are not looked at. A property whose name is
// not a string is passed over.
Value ReflectionExtensions::FindSetBindableProperty(const Value& element, std::string_view name) {
  for (const Value& property : GetSetBindableProperties(element)) {
    Value property_name = GetPropertyValue(property, toolkit_contract::kBindablePropertyNameProperty);
    if (property_name.is<std::string>() && property_name.as<std::string>() == name) {
      return property;
    }
  }
  return {};
}

void ReflectionExtensions::SetBindableValue(const Value& element, const Value& property, const Value& value) {
  // The declared types of the arguments: the bindable-property type (Object where the toolkit has none),
  // Object, and two flags.
  const Type* property_type = AssemblyTypeMap::FindType(toolkit_contract::kBindablePropertyType);
  const Type& object = type_of<platform::rtti::Object>();
  // FindMethod wants exactly four parameters, each assignable from the type given here, so the
  // value counts as Object whatever it holds.
  CallByName(element, toolkit_contract::kSetValueMethod,
             TypeArray{property_type ? property_type : &object, &object, &type_of<bool>(), &type_of<bool>()},
             {property, value, false, false});
}

void ReflectionExtensions::SetBindableValueByName(const Value& element, std::string_view name,
                                                  const Value& value) {
  // The search covers only properties that already have a stored value, so one not yet set on the
  // element is left alone.
  Value property = FindSetBindableProperty(element, name);
  if (!property.is_null()) {
    SetBindableValue(element, property, value);
  }
}

}  // namespace varrowick::livelink
