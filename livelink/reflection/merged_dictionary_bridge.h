#pragma once
// Reaches the merged dictionaries of a resource-dictionary type found by name: the field holding the single
// dictionary it is merged with, and the property holding its collection of merged dictionaries. Both are
// looked up once among the members the type itself declares, and either may be absent (then the
// operations that need it skip it). Values of the wrong kind count as absent.

#include <string_view>

#include "platform/rtti/rtti.h"

namespace varrowick::livelink {

class MergedDictionaryBridge {
 public:
  using Value = platform::rtti::Value;

  // The dictionary type and the type of its collection of merged dictionaries, by full name.
  MergedDictionaryBridge(std::string_view dictionary_type_name, std::string_view collection_type_name);

  const platform::rtti::FieldInfo* MergedInstanceField() const { return merged_instance_field_; }
  const platform::rtti::PropertyInfo* MergedDictionariesProperty() const {
    return merged_dictionaries_property_;
  }

  // Makes the merged dictionary of `type` anew (parameterless constructor) so that it is built from its
  // current markup: the single merged dictionary when the dictionary is merged with that type, else the
  // first of the merged collection whose type is exactly `type` (the new one goes to the collection's
  // end). Nothing changes when the dictionary is none or holds no merged dictionary of that type.
  void ReloadMergedDictionary(const Value& dictionary, const platform::rtti::Type& type) const;
  // Gives out the single merged dictionary as a one-element array, else the collection of merged
  // dictionaries; false (and none) when the dictionary is none or has neither.
  bool TryGetMergedDictionaries(const Value& dictionary, Value& merged) const;
  // The same for the own resources of a visual element or of the application; false for anything else.
  bool TryGetElementMergedDictionaries(const Value& element, Value& merged) const;

 private:
  bool is_dictionary(const Value& value) const;
  bool is_dictionary_collection(const Value& value) const;
  void call_on_collection(const Value& collection, std::string_view method, const Value& dictionary) const;

  const platform::rtti::Type* dictionary_type_;
  const platform::rtti::Type* collection_type_;
  const platform::rtti::FieldInfo* merged_instance_field_ = nullptr;
  const platform::rtti::PropertyInfo* merged_dictionaries_property_ = nullptr;
};

}  // namespace varrowick::livelink
