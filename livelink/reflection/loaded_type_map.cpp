/*
 * Indexes the types of a list of modules by full name, collects their markup-resource attributes,
 * and answers look-ups from both. FindType and FindAttachedProperty first fill the two through
 * EnsureLoaded, which reads module after module. FindTypeByMarkupPath is const and cannot fill, so
 * it finds nothing until one of the others, or EnsureLoaded itself, has run. Names the map lacks
 * are passed on to AssemblyTypeMap.
 */
#include "livelink/reflection/loaded_type_map.h"

#include <exception>

#include "livelink/reflection/assembly_type_map.h"
#include "livelink/reflection/reflection_extensions.h"
#include "livelink/reflection/toolkit_contract.h"

namespace varrowick::livelink {

using platform::rtti::Assembly;
using platform::rtti::CustomAttribute;
using platform::rtti::Type;
using platform::rtti::Value;

LoadedTypeMap::LoadedTypeMap(std::optional<AssemblyList> assemblies) : assemblies_(std::move(assemblies)) {}

void LoadedTypeMap::EnsureLoaded() {
  // A non-empty map is the only mark of a finished fill, so as long as no type has been found, the
  // next look-up goes through the modules again.
  if (!types_by_name_.empty() || !assemblies_) {
    return;
  }
  for (const auto& assembly : *assemblies_) {
    if (assembly == nullptr) {
      continue;
    }
    try {
      read(*assembly);
    } catch (const std::exception&) {
      // What this module gave before the failure stays; the others are read as usual.
    }
  }
}

void LoadedTypeMap::read(const Assembly& assembly) {
  for (const Type* type : assembly.types()) {
    types_by_name_[type->full_name()] = type;
  }
  // The types are stored before the attributes are read, so a module whose attributes fail to load
  // still has its types in the map.
  for (const CustomAttribute& attribute : assembly.custom_attributes()) {
    Value instance = attribute.instance;
    if (ReflectionExtensions::IsOfTypeName(instance, toolkit_contract::kMarkupResourceAttributeType)) {
      markup_resource_attributes_.push_back(std::move(instance));
    }
  }
}

const Type* LoadedTypeMap::FindType(std::string_view name) {
  EnsureLoaded();
  // Each call strips one suffix: "A[][]" asks for "A[]", which asks for "A", and the array type is
  // then taken twice on the way back. An unknown element type gives null at every level.
  if (name.ends_with(AssemblyTypeMap::kArraySuffix)) {
    const Type* element = FindType(name.substr(0, name.size() - AssemblyTypeMap::kArraySuffix.size()));
    return element != nullptr ? &element->array_type() : nullptr;
  }
  if (auto found = types_by_name_.find(name); found != types_by_name_.end()) {
    return found->second;
  }
  return AssemblyTypeMap::FindToolkitType(name);
}

const Type* LoadedTypeMap::FindTypeByMarkupPath(const std::optional<std::string>& assembly_name,
                                                std::string_view path) const {
  for (const Value& attribute : markup_resource_attributes_) {
    Value resource_path =
        ReflectionExtensions::GetPropertyValue(attribute, toolkit_contract::kMarkupResourcePathProperty);
    if (!resource_path.is<std::string>() || resource_path.as<std::string>() != path) {
      continue;
    }
    Value type =
        ReflectionExtensions::GetPropertyValue(attribute, toolkit_contract::kMarkupResourceTypeProperty);
    if (!type.is<const Type*>()) {
      continue;
    }
    const Assembly* module = type.as<const Type*>()->assembly();
    // A path that matches in another module does not end the search, so modules may use equal
    // paths and are told apart by name.
    if (assembly_name && module != nullptr && module->name() == *assembly_name) {
      return type.as<const Type*>();
    }
  }
  return nullptr;
}

std::optional<LoadedTypeMap::AttachedProperty> LoadedTypeMap::FindAttachedProperty(
    std::string_view short_type_name, std::string_view property_name) {
  EnsureLoaded();
  // The leading separator keeps the match to whole names: "Grid" becomes ".Grid", which fits
  // "A.Grid" but not "A.DataGrid". A type whose full name has no separator is therefore not found.
  std::string ending(AssemblyTypeMap::kNamespaceSeparator);
  ending += short_type_name;
  for (const auto& [fullName, type] : types_by_name_) {
    if (!fullName.ends_with(ending)) {
      continue;
    }
    // A type with the right name but without the field is passed over, and the next type with that
    // ending gets its turn.
    if (const auto* field = AssemblyTypeMap::FindPropertyField(*type, property_name)) {
      return AttachedProperty{type, field};
    }
  }
  return std::nullopt;
}

}  // namespace varrowick::livelink
