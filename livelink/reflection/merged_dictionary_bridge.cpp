#include "livelink/reflection/merged_dictionary_bridge.h"

#include <algorithm>

#include "livelink/reflection/assembly_type_map.h"
#include "livelink/reflection/reflection_extensions.h"
#include "livelink/reflection/toolkit_contract.h"

namespace varrowick::livelink {

using platform::rtti::Array;
using platform::rtti::Type;
using platform::rtti::Value;

MergedDictionaryBridge::MergedDictionaryBridge(std::string_view dictionaryTypeName,
                                               std::string_view collectionTypeName)
    : dictionaryType_(AssemblyTypeMap::FindType(dictionaryTypeName)),
      collectionType_(AssemblyTypeMap::FindType(collectionTypeName)) {
  if (dictionaryType_ == nullptr) {
    return;
  }
  for (const auto& field : dictionaryType_->declared_fields()) {
    if (field->name == toolkit_contract::MergedInstanceField) {
      mergedInstanceField_ = field.get();
      break;
    }
  }
  for (const auto& property : dictionaryType_->declared_properties()) {
    if (property->name == toolkit_contract::MergedDictionariesProperty) {
      mergedDictionariesProperty_ = property.get();
      break;
    }
  }
}

bool MergedDictionaryBridge::IsDictionary(const Value& value) const {
  return dictionaryType_ != nullptr && !value.is_null() && dictionaryType_->is_assignable_from(*value.type());
}

bool MergedDictionaryBridge::IsDictionaryCollection(const Value& value) const {
  return collectionType_ != nullptr && !value.is_null() && collectionType_->is_assignable_from(*value.type());
}

void MergedDictionaryBridge::CallOnCollection(const Value& collection, std::string_view method,
                                              const Value& dictionary) const {
  ReflectionExtensions::CallByName(collection, method, ReflectionExtensions::TypeArray{dictionaryType_},
                                   {dictionary});
}

void MergedDictionaryBridge::ReloadMergedDictionary(const Value& dictionary, const Type& type) const {
  if (!IsDictionary(dictionary)) {
    return;
  }
  if (mergedInstanceField_ != nullptr) {
    Value mergedWith =
        ReflectionExtensions::GetPropertyValue(dictionary, toolkit_contract::MergedWithProperty);
    if (mergedWith.is<const Type*>() && mergedWith.as<const Type*>() == &type) {
      mergedInstanceField_->set(dictionary, type.create_instance());
      return;
    }
  }
  if (mergedDictionariesProperty_ == nullptr) {
    return;
  }
  Value collection = mergedDictionariesProperty_->get(dictionary);
  if (!IsDictionaryCollection(collection)) {
    return;
  }
  auto items = platform::rtti::items_of(collection).value_or(std::vector<Value>{});
  auto old =
      std::find_if(items.begin(), items.end(), [&](const Value& item) { return item.type() == &type; });
  if (old == items.end()) {
    return;
  }
  // The new dictionary is made before the old one leaves, so a constructor that fails loses nothing.
  Value fresh = type.create_instance();
  if (!IsDictionary(fresh)) {
    throw platform::InvalidCastError("'" + type.full_name() + "' is not a resource dictionary");
  }
  CallOnCollection(collection, toolkit_contract::CollectionRemoveMethod, *old);
  CallOnCollection(collection, toolkit_contract::CollectionAddMethod, fresh);
}

bool MergedDictionaryBridge::TryGetMergedDictionaries(const Value& dictionary, Value& merged) const {
  merged = Value();
  if (!IsDictionary(dictionary)) {
    return false;
  }
  if (mergedInstanceField_ != nullptr) {
    Value single = mergedInstanceField_->get(dictionary);
    if (IsDictionary(single)) {
      merged = std::make_shared<Array>(*dictionaryType_, std::vector<Value>{single});
      return true;
    }
  }
  if (mergedDictionariesProperty_ != nullptr) {
    Value collection = mergedDictionariesProperty_->get(dictionary);
    if (IsDictionaryCollection(collection)) {
      merged = collection;
      return true;
    }
  }
  return false;
}

bool MergedDictionaryBridge::TryGetElementMergedDictionaries(const Value& element, Value& merged) const {
  merged = Value();
  if (ReflectionExtensions::IsOfTypeName(element, toolkit_contract::VisualElementType) ||
      ReflectionExtensions::IsOfTypeName(element, toolkit_contract::ApplicationType)) {
    return TryGetMergedDictionaries(
        ReflectionExtensions::GetPropertyValue(element, toolkit_contract::ResourcesProperty), merged);
  }
  return false;
}

}  // namespace varrowick::livelink
