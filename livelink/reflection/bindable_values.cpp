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

bool IsBindableProperty(const Value& value) {
  return ReflectionExtensions::IsOfTypeName(value, toolkit_contract::BindablePropertyType);
}

// The bindable property an entry of the store is for: a key/value entry's key, a context's property field.
Value EntryProperty(const Value& entry) {
  if (entry.is_null()) {
    return {};
  }
  if (entry.type()->full_name().starts_with(toolkit_contract::KeyValueEntryTypePrefix)) {
    return ReflectionExtensions::GetPropertyValue(entry, toolkit_contract::EntryKeyProperty);
  }
  return ReflectionExtensions::GetFieldValue(entry, toolkit_contract::ContextPropertyField);
}

std::vector<Value> StoreEntries(const Value& element) {
  Value store = ReflectionExtensions::GetFieldValue(element, toolkit_contract::BindableStoreField);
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

LazySequence<Value> ReflectionExtensions::GetSetBindableProperties(const Value& element) {
  return LazySequence<Value>([element] {
    return [entries = StoreEntries(element), next = std::size_t{0}]() mutable -> std::optional<Value> {
      while (next < entries.size()) {
        Value property = EntryProperty(entries[next++]);
        if (IsBindableProperty(property)) {
          return property;
        }
      }
      return std::nullopt;
    };
  });
}

Value ReflectionExtensions::FindSetBindableProperty(const Value& element, std::string_view name) {
  for (const Value& property : GetSetBindableProperties(element)) {
    Value propertyName = GetPropertyValue(property, toolkit_contract::BindablePropertyNameProperty);
    if (propertyName.is<std::string>() && propertyName.as<std::string>() == name) {
      return property;
    }
  }
  return {};
}

void ReflectionExtensions::SetBindableValue(const Value& element, const Value& property, const Value& value) {
  // The declared types of the arguments: the bindable-property type (Object where the toolkit has none),
  // Object, and two flags.
  const Type* propertyType = AssemblyTypeMap::FindType(toolkit_contract::BindablePropertyType);
  const Type& object = type_of<platform::rtti::Object>();
  CallByName(element, toolkit_contract::SetValueMethod,
             TypeArray{propertyType ? propertyType : &object, &object, &type_of<bool>(), &type_of<bool>()},
             {property, value, false, false});
}

void ReflectionExtensions::SetBindableValueByName(const Value& element, std::string_view name,
                                                  const Value& value) {
  Value property = FindSetBindableProperty(element, name);
  if (!property.is_null()) {
    SetBindableValue(element, property, value);
  }
}

}  // namespace varrowick::livelink
