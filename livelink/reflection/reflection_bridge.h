#pragma once
// Reaches the merged dictionaries of the toolkit's resource dictionaries, which the toolkit does not make
// public, so that the live link can rebuild a merged dictionary from new markup. The toolkit's types are
// found by name on first use (see toolkit_contract.h and MergedDictionaryBridge).

#include "livelink/reflection/merged_dictionary_bridge.h"

namespace varrowick::livelink {

class ReflectionBridge {
 public:
  using Value = platform::rtti::Value;

  static const platform::rtti::FieldInfo* MergedInstanceField();
  static const platform::rtti::PropertyInfo* MergedDictionariesProperty();

  static void ReloadMergedDictionary(const Value& dictionary, const platform::rtti::Type& type);
  static bool TryGetMergedDictionaries(const Value& dictionary, Value& merged);
  static bool TryGetElementMergedDictionaries(const Value& element, Value& merged);

 private:
  static const MergedDictionaryBridge& toolkit();
};

}  // namespace varrowick::livelink
