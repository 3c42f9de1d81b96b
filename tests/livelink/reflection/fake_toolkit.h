#pragma once
// Small stand-ins for the toolkit types that the live link reaches by name, registered under the toolkit's
// names in a test module: bindable objects with their store of set values, elements and the application
// with resources, resource dictionaries with their merged dictionaries, and the markup-resource attribute.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rtti/rtti.h"

namespace varrowick::livelink::fake {

using platform::rtti::Value;

inline constexpr const char* kModule = "Tests.FakeToolkit";

class BindableProperty : public platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(BindableProperty)
 public:
  explicit BindableProperty(std::string property_name) : name(std::move(property_name)) {}
  std::string name;
};
using BindablePropertyPtr = std::shared_ptr<BindableProperty>;

// A store entry of the current kind: the property and its value.
class PropertyContext : public platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(PropertyContext)
 public:
  BindablePropertyPtr property;
  Value value;
};

// A store entry of the older kind: the property as key, its context as value.
class KeyValueEntry : public platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(KeyValueEntry)
 public:
  BindablePropertyPtr key;
  std::shared_ptr<PropertyContext> context;
};

class BindableObject : public platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(BindableObject)
 public:
  struct SetCall {
    std::string property;
    Value value;
    bool first_flag;
    bool second_flag;
  };

  // Adds a store entry of the current kind, or of the older key/value kind.
  void store(const BindablePropertyPtr& property, Value value);
  void store_as_key_value(const BindablePropertyPtr& property, Value value);
  // The stored value of the property, or none.
  Value stored(const BindablePropertyPtr& property) const;

  // The toolkit's non-public set-value method.
  void SetValueCore(const BindablePropertyPtr& property, Value value, bool first_flag, bool second_flag);

  std::vector<Value> properties;  // registered as a private field
  std::vector<SetCall> set_calls;
};

class ResourceDictionary;
using ResourceDictionaryPtr = std::shared_ptr<ResourceDictionary>;

class DictionaryCollection : public platform::rtti::Object, public platform::rtti::Enumerable {
  PLATFORM_RTTI_OBJECT(DictionaryCollection)
 public:
  std::vector<Value> enumerate() const override;
  void Add(ResourceDictionaryPtr dictionary) { items.push_back(std::move(dictionary)); }
  bool Remove(const ResourceDictionaryPtr& dictionary);
  std::vector<ResourceDictionaryPtr> items;
};

class ResourceDictionary : public platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(ResourceDictionary)
 public:
  const platform::rtti::Type* merged_with = nullptr;
  ResourceDictionaryPtr mergedInstance_;  // registered as a private field
  std::shared_ptr<DictionaryCollection> merged_dictionaries = std::make_shared<DictionaryCollection>();
};

class ColoursDictionary : public ResourceDictionary {
  PLATFORM_RTTI_OBJECT(ColoursDictionary)
};

class FontsDictionary : public ResourceDictionary {
  PLATFORM_RTTI_OBJECT(FontsDictionary)
};

// Its constructor fails while `failing` is set.
class BrokenDictionary : public ResourceDictionary {
  PLATFORM_RTTI_OBJECT(BrokenDictionary)
 public:
  static inline bool failing_ = false;
  BrokenDictionary() {
    if (failing_) {
      throw std::runtime_error("cannot build the dictionary");
    }
  }
};

// A dictionary type without the merged-dictionary members.
class BareDictionary : public platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(BareDictionary)
};

class VisualElement : public BindableObject {
  PLATFORM_RTTI_OBJECT(VisualElement)
 public:
  ResourceDictionaryPtr resources = std::make_shared<ResourceDictionary>();
};

class Label : public VisualElement {
  PLATFORM_RTTI_OBJECT(Label)
 public:
  static inline const BindablePropertyPtr TextProperty = std::make_shared<BindableProperty>("Text");
  static inline const BindablePropertyPtr ColourProperty = std::make_shared<BindableProperty>("Colour");
};

class Application : public BindableObject {
  PLATFORM_RTTI_OBJECT(Application)
 public:
  ResourceDictionaryPtr resources = std::make_shared<ResourceDictionary>();
};

class MarkupResourceAttribute : public platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(MarkupResourceAttribute)
 public:
  MarkupResourceAttribute(std::string resource_path, const platform::rtti::Type* page_type)
      : path(std::move(resource_path)), type(page_type) {}
  std::string path;
  const platform::rtti::Type* type;
};

}  // namespace varrowick::livelink::fake
