#include "livelink/reflection/assembly_type_map.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "livelink/reflection/reflection_extensions.h"
#include "livelink/reflection/toolkit_contract.h"

namespace varrowick::livelink {

using platform::rtti::Assembly;
using platform::rtti::ConstructorInfo;
using platform::rtti::FieldInfo;
using platform::rtti::PropertyInfo;
using platform::rtti::Registry;
using platform::rtti::Type;
using platform::rtti::type_of;
using platform::rtti::Value;

namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

const Type* FindInModule(const Assembly& assembly, std::string_view fullName) {
  for (const Type* type : assembly.types()) {
    if (type->full_name() == fullName) {
      return type;
    }
  }
  return nullptr;
}

std::optional<AssemblyTypeMap::AssemblyList> LoadedAssembliesOrNone() {
  try {
    return AssemblyTypeMap::GetLoadedAssemblies();
  } catch (const std::exception&) {
    return std::nullopt;  // the map then finds nothing instead of failing every look-up
  }
}

}  // namespace

LoadedTypeMap& AssemblyTypeMap::Instance() {
  static LoadedTypeMap map(LoadedAssembliesOrNone());
  return map;
}

const LoadedTypeMap::TypeMap& AssemblyTypeMap::TypesByName() {
  return Instance().TypesByName();
}

const std::vector<Value>& AssemblyTypeMap::MarkupResourceAttributes() {
  return Instance().MarkupResourceAttributes();
}

const std::optional<AssemblyTypeMap::AssemblyList>& AssemblyTypeMap::Assemblies() {
  return Instance().Assemblies();
}

void AssemblyTypeMap::EnsureLoaded() {
  Instance().EnsureLoaded();
}

const Type* AssemblyTypeMap::FindType(std::string_view name) {
  return Instance().FindType(name);
}

const Type* AssemblyTypeMap::FindTypeByMarkupPath(const std::optional<std::string>& assemblyName,
                                                  std::string_view path) {
  return Instance().FindTypeByMarkupPath(assemblyName, path);
}

std::optional<AssemblyTypeMap::AttachedProperty> AssemblyTypeMap::FindAttachedProperty(
    std::string_view shortTypeName, std::string_view propertyName) {
  return Instance().FindAttachedProperty(shortTypeName, propertyName);
}

const Type* AssemblyTypeMap::FindToolkitType(std::string_view name) {
  if (name.empty()) {
    throw platform::InvalidOperationError(std::string(EmptyNameMessage));
  }
  if (!StartsWithIgnoringCase(name, toolkit_contract::NamespacePrefix)) {
    return nullptr;
  }
  for (std::string_view assembly : toolkit_contract::AssemblyNames) {
    try {
      const std::string qualified =
          std::string(name) + std::string(AssemblySeparator) + std::string(assembly);
      if (const Type* type = Registry::instance().resolve_qualified(qualified)) {
        return type;
      }
    } catch (const std::exception&) {
      // This module cannot answer; the next one may.
    }
  }
  return nullptr;
}

const FieldInfo* AssemblyTypeMap::FindPropertyField(const Type& type, std::string_view propertyName) {
  const std::string fieldName =
      std::string(propertyName) + std::string(toolkit_contract::BindablePropertyFieldSuffix);
  for (const Type* level = &type; level != nullptr; level = level->base_type()) {
    for (const auto& field : level->declared_fields()) {
      if (field->is_static && field->name == fieldName) {
        return field.get();
      }
    }
  }
  return nullptr;
}

const ConstructorInfo& AssemblyTypeMap::FindConstructor(const Type& type,
                                                        std::span<const Type* const> argumentTypes) {
  for (const auto& constructor : type.declared_constructors()) {
    if (ReflectionExtensions::ParametersMatch(*constructor, argumentTypes)) {
      return *constructor;
    }
  }
  std::string names;
  for (const Type* argument : argumentTypes) {
    if (!names.empty()) {
      names += AssemblySeparator;
    }
    names += argument != nullptr ? argument->name() : "none";
  }
  throw platform::InvalidOperationError(std::string(MissingConstructorOpening) + type.full_name() +
                                        std::string(MissingConstructorMiddle) + names);
}

std::optional<AssemblyTypeMap::AssemblyList> AssemblyTypeMap::GetLoadedAssemblies() {
  // The core module is the one that defines the text type.
  const Assembly* core = type_of<std::string>().assembly();
  const Type* domainType = core != nullptr ? FindInModule(*core, AppDomainTypeName) : nullptr;
  if (domainType == nullptr) {
    return std::nullopt;
  }
  const PropertyInfo* currentDomain = nullptr;
  for (const PropertyInfo* property : domainType->properties()) {
    if (property->is_static && property->name == CurrentDomainProperty) {
      currentDomain = property;
      break;
    }
  }
  if (currentDomain == nullptr) {
    return std::nullopt;
  }
  Value domain = currentDomain->get(Value());
  if (domain.is_null()) {
    return std::nullopt;
  }
  Value assemblies = ReflectionExtensions::CallByName(domain, AssemblyListMethod, false);
  const Type* listed = assemblies.type();
  if (listed == nullptr || !type_of<Assembly>().array_type().is_assignable_from(*listed)) {
    return std::nullopt;
  }
  return assemblies.as<AssemblyList>();
}

}  // namespace varrowick::livelink
