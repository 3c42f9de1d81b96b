/*
 * Offers the merged-dictionary operations as static calls, all forwarded to one shared
 * MergedDictionaryBridge set up with the toolkit's dictionary and collection types. The shared
 * bridge is built by whichever call comes first.
 */
#include "livelink/reflection/reflection_bridge.h"

#include "livelink/reflection/toolkit_contract.h"

namespace varrowick::livelink {

const MergedDictionaryBridge& ReflectionBridge::toolkit() {
  // A function-local static is built once, on first use, even when several threads arrive
  // together. The type look-ups happen at that moment and their result is kept, so a type not
  // found then stays absent for the life of the process.
  static const MergedDictionaryBridge kBridge(toolkit_contract::kResourceDictionaryType,
                                              toolkit_contract::kDictionaryCollectionType);
  return kBridge;
}

const platform::rtti::FieldInfo* ReflectionBridge::MergedInstanceField() {
  return toolkit().MergedInstanceField();
}

const platform::rtti::PropertyInfo* ReflectionBridge::MergedDictionariesProperty() {
  return toolkit().MergedDictionariesProperty();
}

void ReflectionBridge::ReloadMergedDictionary(const Value& dictionary, const platform::rtti::Type& type) {
  toolkit().ReloadMergedDictionary(dictionary, type);
}

bool ReflectionBridge::TryGetMergedDictionaries(const Value& dictionary, Value& merged) {
  return toolkit().TryGetMergedDictionaries(dictionary, merged);
}

bool ReflectionBridge::TryGetElementMergedDictionaries(const Value& element, Value& merged) {
  return toolkit().TryGetElementMergedDictionaries(element, merged);
}

}  // namespace varrowick::livelink
