#include "livelink/reflection/reflection_bridge.h"

#include "livelink/reflection/toolkit_contract.h"

namespace varrowick::livelink {

const MergedDictionaryBridge& ReflectionBridge::Toolkit() {
  static const MergedDictionaryBridge bridge(toolkit_contract::ResourceDictionaryType,
                                             toolkit_contract::DictionaryCollectionType);
  return bridge;
}

const platform::rtti::FieldInfo* ReflectionBridge::MergedInstanceField() {
  return Toolkit().MergedInstanceField();
}

const platform::rtti::PropertyInfo* ReflectionBridge::MergedDictionariesProperty() {
  return Toolkit().MergedDictionariesProperty();
}

void ReflectionBridge::ReloadMergedDictionary(const Value& dictionary, const platform::rtti::Type& type) {
  Toolkit().ReloadMergedDictionary(dictionary, type);
}

bool ReflectionBridge::TryGetMergedDictionaries(const Value& dictionary, Value& merged) {
  return Toolkit().TryGetMergedDictionaries(dictionary, merged);
}

bool ReflectionBridge::TryGetElementMergedDictionaries(const Value& element, Value& merged) {
  return Toolkit().TryGetElementMergedDictionaries(element, merged);
}

}  // namespace varrowick::livelink
