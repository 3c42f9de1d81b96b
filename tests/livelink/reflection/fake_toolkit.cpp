/*
 * Implements the fake store of set values and registers the fake types under the names by which
 * reflection finds them. The store keeps two kinds of entry in one vector, and context_of reduces
 * both to a PropertyContext, so that reading and writing treat them alike. The registered strings
 * and visibilities are what the tests rely on, and they may differ from the C++ names:
 * "properties_" stands for the member properties.
 */
#include "tests/livelink/reflection/fake_toolkit.h"

#include <algorithm>

namespace varrowick::livelink::fake {

using platform::rtti::Visibility;

// Appends without looking for an earlier entry, so a property stored twice has two entries, and
// stored gives the value of the first.
void BindableObject::store(const BindablePropertyPtr& property, Value value) {
  auto context = std::make_shared<PropertyContext>();
  context->property = property;
  context->value = std::move(value);
  properties.emplace_back(context);
}

void BindableObject::store_as_key_value(const BindablePropertyPtr& property, Value value) {
  auto entry = std::make_shared<KeyValueEntry>();
  entry->key = property;
  entry->context = std::make_shared<PropertyContext>();
  // The property is needed here as well as in the key, because stored and SetValueCore compare the
  // context's property and do not look at the key.
  entry->context->property = property;
  entry->context->value = std::move(value);
  properties.emplace_back(entry);
}

namespace {

// The result is null for an entry of neither kind and for a key/value entry without a context, so
// callers test it before use.
std::shared_ptr<PropertyContext> context_of(const Value& entry) {
  if (auto key_value = std::dynamic_pointer_cast<KeyValueEntry>(entry.object())) {
    return key_value->context;
  }
  return std::dynamic_pointer_cast<PropertyContext>(entry.object());
}

}  // namespace

// Properties are matched by pointer, not by name: two BindableProperty objects both called "Text"
// are different keys. An empty result can also mean that an empty value was stored.
Value BindableObject::stored(const BindablePropertyPtr& property) const {
  for (const Value& entry : properties) {
    if (auto context = context_of(entry); context && context->property == property) {
      return context->value;
    }
  }
  return {};
}

void BindableObject::SetValueCore(const BindablePropertyPtr& property, Value value, bool first_flag,
                                  bool second_flag) {
  // The call is recorded first, with a copy of the value, because both paths below move the value
  // away. The property must not be null, as its name is read here.
  set_calls.push_back({property->name, value, first_flag, second_flag});
  for (const Value& entry : properties) {
    if (auto context = context_of(entry); context && context->property == property) {
      // The entry is const, but the context it points to is not, so the value changes in place and
      // the entry keeps its kind and position.
      context->value = std::move(value);
      return;
    }
  }
  store(property, std::move(value));
}

std::vector<Value> DictionaryCollection::enumerate() const {
  // Builds a new vector, so a caller's walk is not disturbed when Add or Remove changes items
  // meanwhile.
  return std::vector<Value>(items.begin(), items.end());
}

bool DictionaryCollection::Remove(const ResourceDictionaryPtr& dictionary) {
  // Compares pointers, so just the first occurrence of this very object goes, and another
  // dictionary of the same type stays.
  auto found = std::find(items.begin(), items.end(), dictionary);
  if (found == items.end()) {
    return false;
  }
  items.erase(found);
  return true;
}

PLATFORM_RTTI_REGISTER(BindableProperty, "Platform.Ui.BindableProperty", kModule) {
  type.property("PropertyName", [](const BindableProperty& p) { return p.name; });
}

PLATFORM_RTTI_REGISTER(PropertyContext, "Platform.Ui.BindablePropertyContext", kModule) {
  type.constructor().field("Property", &PropertyContext::property).field("Value", &PropertyContext::value);
}

PLATFORM_RTTI_REGISTER(
    KeyValueEntry, "Platform.KeyValuePair<Platform.Ui.BindableProperty, Platform.Ui.BindablePropertyContext>",
    kModule) {
  type.property("Key", [](const KeyValueEntry& e) { return e.key; })
      .property("Value", [](const KeyValueEntry& e) { return e.context; });
}

PLATFORM_RTTI_REGISTER(BindableObject, "Platform.Ui.BindableObject", kModule) {
  type.constructor()
      .field("properties_", &BindableObject::properties, Visibility::Private)
      .method("SetValueCore", &BindableObject::SetValueCore, Visibility::Private);
}

// Enumerable is declared here as well as in the C++ base list, so that the registered type tells
// that its items can be walked.
PLATFORM_RTTI_REGISTER(DictionaryCollection,
                       "Platform.Ui.ObservableCollection<Platform.Ui.ResourceDictionary>", kModule) {
  type.implements<platform::rtti::Enumerable>()
      .constructor()
      .method("Add", &DictionaryCollection::Add)
      .method("Remove", &DictionaryCollection::Remove);
}

// MergedDictionaries has a getter but no setter: the collection is changed through its own Add and
// Remove, not replaced through the property.
PLATFORM_RTTI_REGISTER(ResourceDictionary, "Platform.Ui.ResourceDictionary", kModule) {
  type.constructor()
      .property(
          "MergedWith", [](const ResourceDictionary& d) { return d.merged_with; },
          [](ResourceDictionary& d, const platform::rtti::Type* t) { d.merged_with = t; })
      .field("mergedInstance_", &ResourceDictionary::mergedInstance_, Visibility::Private)
      .property("MergedDictionaries", [](const ResourceDictionary& d) { return d.merged_dictionaries; });
}

PLATFORM_RTTI_REGISTER(ColoursDictionary, "Tests.FakeToolkit.ColoursDictionary", kModule) {
  type.base<ResourceDictionary>().constructor();
}
PLATFORM_RTTI_REGISTER(FontsDictionary, "Tests.FakeToolkit.FontsDictionary", kModule) {
  type.base<ResourceDictionary>().constructor();
}
// The constructor throws while failing_ is set, so a test can make construction by reflection fail
// on demand.
PLATFORM_RTTI_REGISTER(BrokenDictionary, "Tests.FakeToolkit.BrokenDictionary", kModule) {
  type.base<ResourceDictionary>().constructor();
}
// Has neither ResourceDictionary as base nor members of its own, so the type is found by name
// while lookups of its members fail.
PLATFORM_RTTI_REGISTER(BareDictionary, "Tests.FakeToolkit.BareDictionary", kModule) {
  type.constructor();
}

// Resources is registered here and again on Application, because the base they share,
// BindableObject, has no such property.
PLATFORM_RTTI_REGISTER(VisualElement, "Platform.Ui.VisualElement", kModule) {
  type.base<BindableObject>().constructor().property("Resources",
                                                     [](const VisualElement& e) { return e.resources; });
}
PLATFORM_RTTI_REGISTER(Label, "Tests.FakeToolkit.Label", kModule) {
  type.base<VisualElement>()
      .constructor()
      .static_field("TextProperty", &Label::TextProperty)
      .static_field("ColourProperty", &Label::ColourProperty);
}
PLATFORM_RTTI_REGISTER(Application, "Platform.Ui.Application", kModule) {
  type.base<BindableObject>().constructor().property("Resources",
                                                     [](const Application& a) { return a.resources; });
}

PLATFORM_RTTI_REGISTER(MarkupResourceAttribute, "Platform.Ui.Markup.MarkupResourceAttribute", kModule) {
  type.property("ResourcePath", [](const MarkupResourceAttribute& a) { return a.path; })
      .property("Type", [](const MarkupResourceAttribute& a) { return a.type; });
}

}  // namespace varrowick::livelink::fake
