/*
 * Answers look-ups of types, fields and constructors by name. Most calls go to one shared
 * LoadedTypeMap, which is built on first use from the module list that GetLoadedAssemblies
 * obtains. The toolkit, property-field and constructor look-ups bypass that map and ask the
 * registry or the given type directly, so they do not cause it to be built. Look-ups that find
 * nothing return null or none, except that a missing constructor and an empty toolkit name throw.
 */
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

bool starts_with_ignoring_case(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// Compares the full name exactly, letter case included, and gives null when the module has no such
// type.
const Type* find_in_module(const Assembly& assembly, std::string_view full_name) {
  for (const Type* type : assembly.types()) {
    if (type->full_name() == full_name) {
      return type;
    }
  }
  return nullptr;
}

std::optional<AssemblyTypeMap::AssemblyList> loaded_assemblies_or_none() {
  try {
    return AssemblyTypeMap::GetLoadedAssemblies();
  } catch (const std::exception&) {
    return std::nullopt;  // the map then finds nothing instead of failing every look-up
  }
}

}  // namespace

LoadedTypeMap& AssemblyTypeMap::Instance() {
  // A function-local static is initialized once, on the first call, so the module list is read at
  // that moment and not again here.
  static LoadedTypeMap map(loaded_assemblies_or_none());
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

const Type* AssemblyTypeMap::FindTypeByMarkupPath(const std::optional<std::string>& assembly_name,
                                                  std::string_view path) {
  return Instance().FindTypeByMarkupPath(assembly_name, path);
}

std::optional<AssemblyTypeMap::AttachedProperty> AssemblyTypeMap::FindAttachedProperty(
    std::string_view short_type_name, std::string_view property_name) {
  return Instance().FindAttachedProperty(short_type_name, property_name);
}

const Type* AssemblyTypeMap::FindToolkitType(std::string_view name) {
  if (name.empty()) {
    throw platform::InvalidOperationError(std::string(kEmptyNameMessage));
  }
  // Names outside the toolkit's namespace stop here, before the registry is asked.
  if (!starts_with_ignoring_case(name, toolkit_contract::kNamespacePrefix)) {
    return nullptr;
  }
  // The order of the module names decides when more than one could answer. A name "A.B" and a
  // module "M" are asked for as "A.B, M".
  for (std::string_view assembly : toolkit_contract::kAssemblyNames) {
    try {
      const std::string qualified =
          std::string(name) + std::string(kAssemblySeparator) + std::string(assembly);
      if (const Type* type = Registry::instance().resolve_qualified(qualified)) {
        return type;
      }
    } catch (const std::exception&) {
      // This module cannot answer; the next one may.
    }
  }
  return nullptr;
}

const FieldInfo* AssemblyTypeMap::FindPropertyField(const Type& type, std::string_view property_name) {
  const std::string field_name =
      std::string(property_name) + std::string(toolkit_contract::kBindablePropertyFieldSuffix);
  // The walk starts at the type itself, so a field declared there hides one of the same name in a
  // base type.
  for (const Type* level = &type; level != nullptr; level = level->base_type()) {
    for (const auto& field : level->declared_fields()) {
      if (field->is_static && field->name == field_name) {
        return field.get();
      }
    }
  }
  return nullptr;
}

const ConstructorInfo& AssemblyTypeMap::FindConstructor(const Type& type,
                                                        std::span<const Type* const> argument_types) {
  for (const auto& constructor : type.declared_constructors()) {
    // The first fit in declaration order wins, even if a later constructor would match the types
    // more closely.
    if (ReflectionExtensions::ParametersMatch(*constructor, argument_types)) {
      return *constructor;
    }
  }
  // Builds the list for the message: two types A and B give "A, B", and a null entry appears as
  // "none".
  std::string names;
  for (const Type* argument : argument_types) {
    if (!names.empty()) {
      names += kAssemblySeparator;
    }
    names += argument != nullptr ? argument->name() : "none";
  }
  throw platform::InvalidOperationError(std::string(kMissingConstructorOpening) + type.full_name() +
                                        std::string(kMissingConstructorMiddle) + names);
}

std::optional<AssemblyTypeMap::AssemblyList> AssemblyTypeMap::GetLoadedAssemblies() {
  // The core module is the one that defines the text type.
  const Assembly* core = type_of<std::string>().assembly();
  // The type is found by name at run time; without a core module or this type the answer is none.
  const Type* domain_type = core != nullptr ? find_in_module(*core, kAppDomainTypeName) : nullptr;
  if (domain_type == nullptr) {
    return std::nullopt;
  }
  const PropertyInfo* current_domain = nullptr;
  for (const PropertyInfo* property : domain_type->properties()) {
    // Only a static property will do, because it is read below without an instance.
    if (property->is_static && property->name == kCurrentDomainProperty) {
      current_domain = property;
      break;
    }
  }
  if (current_domain == nullptr) {
    return std::nullopt;
  }
  Value domain = current_domain->get(Value());
  if (domain.is_null()) {
    return std::nullopt;
  }
  Value assemblies = ReflectionExtensions::CallByName(domain, kAssemblyListMethod, false);
  const Type* listed = assemblies.type();
  // An empty result has no type and ends here too. Testing for an array of modules first means
  // that any other answer gives none instead of a failed conversion.
  if (listed == nullptr || !type_of<Assembly>().array_type().is_assignable_from(*listed)) {
    return std::nullopt;
  }
  return assemblies.as<AssemblyList>();
}

}  // namespace varrowick::livelink
