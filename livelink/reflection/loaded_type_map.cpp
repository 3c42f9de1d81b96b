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
  if (!typesByName_.empty() || !assemblies_) {
    return;
  }
  for (const auto& assembly : *assemblies_) {
    if (assembly == nullptr) {
      continue;
    }
    try {
      Read(*assembly);
    } catch (const std::exception&) {
      // What this module gave before the failure stays; the others are read as usual.
    }
  }
}

void LoadedTypeMap::Read(const Assembly& assembly) {
  for (const Type* type : assembly.types()) {
    typesByName_[type->full_name()] = type;
  }
  for (const CustomAttribute& attribute : assembly.custom_attributes()) {
    Value instance = attribute.instance;
    if (ReflectionExtensions::IsOfTypeName(instance, toolkit_contract::MarkupResourceAttributeType)) {
      markupResourceAttributes_.push_back(std::move(instance));
    }
  }
}

const Type* LoadedTypeMap::FindType(std::string_view name) {
  EnsureLoaded();
  if (name.ends_with(AssemblyTypeMap::ArraySuffix)) {
    const Type* element = FindType(name.substr(0, name.size() - AssemblyTypeMap::ArraySuffix.size()));
    return element != nullptr ? &element->array_type() : nullptr;
  }
  if (auto found = typesByName_.find(name); found != typesByName_.end()) {
    return found->second;
  }
  return AssemblyTypeMap::FindToolkitType(name);
}

const Type* LoadedTypeMap::FindTypeByMarkupPath(const std::optional<std::string>& assemblyName,
                                                std::string_view path) const {
  for (const Value& attribute : markupResourceAttributes_) {
    Value resourcePath =
        ReflectionExtensions::GetPropertyValue(attribute, toolkit_contract::MarkupResourcePathProperty);
    if (!resourcePath.is<std::string>() || resourcePath.as<std::string>() != path) {
      continue;
    }
    Value type =
        ReflectionExtensions::GetPropertyValue(attribute, toolkit_contract::MarkupResourceTypeProperty);
    if (!type.is<const Type*>()) {
      continue;
    }
    const Assembly* module = type.as<const Type*>()->assembly();
    if (assemblyName && module != nullptr && module->name() == *assemblyName) {
      return type.as<const Type*>();
    }
  }
  return nullptr;
}

std::optional<LoadedTypeMap::AttachedProperty> LoadedTypeMap::FindAttachedProperty(
    std::string_view shortTypeName, std::string_view propertyName) {
  EnsureLoaded();
  const std::string ending = std::string(AssemblyTypeMap::NamespaceSeparator) + std::string(shortTypeName);
  for (const auto& [fullName, type] : typesByName_) {
    if (!fullName.ends_with(ending)) {
      continue;
    }
    if (const auto* field = AssemblyTypeMap::FindPropertyField(*type, propertyName)) {
      return AttachedProperty{type, field};
    }
  }
  return std::nullopt;
}

}  // namespace varrowick::livelink
