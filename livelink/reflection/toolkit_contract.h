#pragma once
// The toolkit's types and members that the live link reaches by name only, so that it builds without the
// toolkit and keeps working when the toolkit's members differ. The toolkit registers them under exactly
// these names.

#include <array>
#include <string_view>

namespace varrowick::livelink::toolkit_contract {

// Every toolkit type's full name starts with this; the toolkit's modules, in the order they are tried.
inline constexpr std::string_view kNamespacePrefix = "Platform.Ui.";
inline constexpr std::array<std::string_view, 5> kAssemblyNames = {
    "Platform.Ui", "Platform.Ui.Markup", "Platform.Ui.Dialogs", "Platform.Ui.Popup", "Platform.Ui.Scanner"};

// Bindable properties: the descriptor type and its name property; the static field that holds a
// property is named after it with this suffix ("Text" -> "TextProperty").
inline constexpr std::string_view kBindablePropertyType = "Platform.Ui.BindableProperty";
inline constexpr std::string_view kBindablePropertyNameProperty = "PropertyName";
inline constexpr std::string_view kBindablePropertyFieldSuffix = "Property";

// An element's store of set bindable values: a private field holding a sequence of entries. A context
// entry has the field named like the field suffix (the bindable property) and the value field; a
// key/value entry, recognised by its type name's start, has the key property (the bindable property)
// and the value property (the context).
inline constexpr std::string_view kBindableStoreField = "properties_";
inline constexpr std::string_view kContextPropertyField = kBindablePropertyFieldSuffix;
inline constexpr std::string_view kEntryValueName = "Value";
inline constexpr std::string_view kKeyValueEntryTypePrefix = "Platform.KeyValuePair";
inline constexpr std::string_view kEntryKeyProperty = "Key";
// The element's non-public set-value method (bindable property, value, flag, flag).
inline constexpr std::string_view kSetValueMethod = "SetValueCore";

// Resource dictionaries: the single dictionary one is merged with (a private field, and the public
// property giving its type) and the collection of merged dictionaries, with its add and remove methods.
inline constexpr std::string_view kResourceDictionaryType = "Platform.Ui.ResourceDictionary";
inline constexpr std::string_view MergedInstanceField = "mergedInstance_";
inline constexpr std::string_view kMergedWithProperty = "MergedWith";
inline constexpr std::string_view MergedDictionariesProperty = "MergedDictionaries";
inline constexpr std::string_view kDictionaryCollectionType =
    "Platform.Ui.ObservableCollection<Platform.Ui.ResourceDictionary>";
inline constexpr std::string_view kCollectionAddMethod = "Add";
inline constexpr std::string_view kCollectionRemoveMethod = "Remove";

// The element kinds that own resources, and their resource-dictionary property.
inline constexpr std::string_view kVisualElementType = "Platform.Ui.VisualElement";
inline constexpr std::string_view kApplicationType = "Platform.Ui.Application";
inline constexpr std::string_view kResourcesProperty = "Resources";

// The module-level attribute that maps a markup resource path to the type built from it.
inline constexpr std::string_view kMarkupResourceAttributeType = "Platform.Ui.Markup.MarkupResourceAttribute";
inline constexpr std::string_view kMarkupResourcePathProperty = "ResourcePath";
inline constexpr std::string_view kMarkupResourceTypeProperty = "Type";

// The construction method of compiled pages and views.
inline constexpr std::string_view kLayoutMethod = "BuildLayout";

}  // namespace varrowick::livelink::toolkit_contract
