/*
 * Finds, replaces and hands out the dictionaries merged into a resource dictionary, using types
 * and members looked up by name. The constructor resolves these once, and the other methods only
 * read them, treating a null pointer as a feature the toolkit lacks. Both the reload and the
 * look-up try the single merged dictionary first and fall back to the collection. Values are
 * checked against the resolved types before their members are used, so a value of another kind
 * leads to no change or to false.
 */
#include "livelink/reflection/merged_dictionary_bridge.h"

#include <algorithm>

#include "livelink/reflection/assembly_type_map.h"
#include "livelink/reflection/reflection_extensions.h"
#include "livelink/reflection/toolkit_contract.h"

namespace varrowick::livelink {

using platform::rtti::Array;
using platform::rtti::Type;
using platform::rtti::Value;

MergedDictionaryBridge::MergedDictionaryBridge(std::string_view dictionary_type_name,
                                               std::string_view collection_type_name)
    : dictionary_type_(AssemblyTypeMap::FindType(dictionary_type_name)),
      collection_type_(AssemblyTypeMap::FindType(collection_type_name)) {
  // Without the dictionary type both member pointers stay null and is_dictionary refuses
  // everything, so later calls do nothing.
  if (dictionary_type_ == nullptr) {
    return;
  }
  for (const auto& field : dictionary_type_->declared_fields()) {
    if (field->name == toolkit_contract::MergedInstanceField) {
      merged_instance_field_ = field.get();
      break;
    }
  }
  for (const auto& property : dictionary_type_->declared_properties()) {
    if (property->name == toolkit_contract::MergedDictionariesProperty) {
      merged_dictionaries_property_ = property.get();
      break;
    }
  }
}

bool MergedDictionaryBridge::is_dictionary(const Value& value) const {
  // Types derived from the dictionary type pass as well, as do derived collections in the test
  // below.
  return dictionary_type_ != nullptr && !value.is_null() &&
         dictionary_type_->is_assignable_from(*value.type());
}

bool MergedDictionaryBridge::is_dictionary_collection(const Value& value) const {
  return collection_type_ != nullptr && !value.is_null() &&
         collection_type_->is_assignable_from(*value.type());
}

void MergedDictionaryBridge::call_on_collection(const Value& collection, std::string_view method,
                                                const Value& dictionary) const {
  // The method is chosen by the general dictionary type and not by the dictionary's own type, so
  // its parameter has to accept every such dictionary. The caller has passed is_dictionary, so the
  // type is not null here.
  ReflectionExtensions::CallByName(collection, method, ReflectionExtensions::TypeArray{dictionary_type_},
                                   {dictionary});
}

void MergedDictionaryBridge::ReloadMergedDictionary(const Value& dictionary, const Type& type) const {
  if (!is_dictionary(dictionary)) {
    return;
  }
  if (merged_instance_field_ != nullptr) {
    Value merged_with =
        ReflectionExtensions::GetPropertyValue(dictionary, toolkit_contract::kMergedWithProperty);
    if (merged_with.is<const Type*>() && merged_with.as<const Type*>() == &type) {
      // The instance is made before the field is written, so a failing constructor leaves the old
      // dictionary in place.
      merged_instance_field_->set(dictionary, type.create_instance());
      return;
    }
  }
  if (merged_dictionaries_property_ == nullptr) {
    return;
  }
  Value collection = merged_dictionaries_property_->get(dictionary);
  if (!is_dictionary_collection(collection)) {
    return;
  }
  // A collection that cannot be listed counts as empty, so nothing is replaced.
  auto items = platform::rtti::items_of(collection).value_or(std::vector<Value>{});
  // Types are compared by identity, so an item of a derived type does not match, and neither does
  // an item that is none.
  auto old =
      std::find_if(items.begin(), items.end(), [&](const Value& item) { return item.type() == &type; });
  if (old == items.end()) {
    return;
  }
  // The new dictionary is made before the old one leaves, so a constructor that fails loses nothing.
  Value fresh = type.create_instance();
  // Checked before the removal, so a type of the wrong kind leaves the collection as it was.
  if (!is_dictionary(fresh)) {
    throw platform::InvalidCastError("'" + type.full_name() + "' is not a resource dictionary");
  }
  // Replacing B in [A, B, C] first gives [A, C] and then [A, C, new B].
  call_on_collection(collection, toolkit_contract::kCollectionRemoveMethod, *old);
  call_on_collection(collection, toolkit_contract::kCollectionAddMethod, fresh);
}

bool MergedDictionaryBridge::TryGetMergedDictionaries(const Value& dictionary, Value& merged) const {
  // Cleared first, so a false result leaves none behind. For the same reason the dictionary and
  // the output must not be the same variable.
  merged = Value();
  if (!is_dictionary(dictionary)) {
    return false;
  }
  if (merged_instance_field_ != nullptr) {
    Value single = merged_instance_field_->get(dictionary);
    // A field that is present but holds none falls through to the collection.
    if (is_dictionary(single)) {
      // Wrapped in an array so that the caller gets a sequence in this case too.
      merged = std::make_shared<Array>(*dictionary_type_, std::vector<Value>{single});
      return true;
    }
  }
  if (merged_dictionaries_property_ != nullptr) {
    Value collection = merged_dictionaries_property_->get(dictionary);
    if (is_dictionary_collection(collection)) {
      merged = collection;
      return true;
    }
  }
  return false;
}

bool MergedDictionaryBridge::TryGetElementMergedDictionaries(const Value& element, Value& merged) const {
  merged = Value();
  // The type is tested before the property is read because GetPropertyValue throws where the
  // property is missing. Resources that are none are then refused by is_dictionary.
  if (ReflectionExtensions::IsOfTypeName(element, toolkit_contract::kVisualElementType) ||
      ReflectionExtensions::IsOfTypeName(element, toolkit_contract::kApplicationType)) {
    return TryGetMergedDictionaries(
        ReflectionExtensions::GetPropertyValue(element, toolkit_contract::kResourcesProperty), merged);
  }
  return false;
}

}  // namespace varrowick::livelink
