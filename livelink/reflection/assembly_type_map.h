#pragma once
// Turns the names that page markup uses into types, bindable-property fields and constructors: a map from
// full type name to type over every module loaded in the process, built once, and the modules'
// markup-resource attributes. It works through run-time type information only and knows no page type.
// Look-ups run on the main thread.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "livelink/reflection/loaded_type_map.h"
#include "platform/rtti/rtti.h"

namespace varrowick::livelink {

class AssemblyTypeMap {
 public:
  using Type = platform::rtti::Type;
  using AssemblyList = LoadedTypeMap::AssemblyList;
  using AttachedProperty = LoadedTypeMap::AttachedProperty;

  // The core module's application-domain type, its current-domain property and its module-list method.
  static constexpr std::string_view AppDomainTypeName = "Platform.AppDomain";
  static constexpr std::string_view CurrentDomainProperty = "CurrentDomain";
  static constexpr std::string_view AssemblyListMethod = "GetAssemblies";
  static constexpr std::string_view ArraySuffix = "[]";
  // Joins a type name and a module name into a module-qualified type name.
  static constexpr std::string_view AssemblySeparator = ", ";
  static constexpr std::string_view NamespaceSeparator = ".";
  static constexpr std::string_view EmptyNameMessage = "A type name is required, but the name is empty";
  static constexpr std::string_view MissingConstructorOpening = "No constructor of ";
  static constexpr std::string_view MissingConstructorMiddle = " takes the argument types ";

  // The process's map (see LoadedTypeMap), over the modules read when it is first used.
  static const LoadedTypeMap::TypeMap& TypesByName();
  static const std::vector<platform::rtti::Value>& MarkupResourceAttributes();
  static const std::optional<AssemblyList>& Assemblies();

  static void EnsureLoaded();
  static const Type* FindType(std::string_view name);
  // A type whose name starts with the toolkit's namespace (any letter case), looked up in each toolkit
  // module in turn; none for other names. An empty name fails with platform::InvalidOperationError.
  static const Type* FindToolkitType(std::string_view name);
  static const Type* FindTypeByMarkupPath(const std::optional<std::string>& assemblyName,
                                          std::string_view path);
  static std::optional<AttachedProperty> FindAttachedProperty(std::string_view shortTypeName,
                                                              std::string_view propertyName);
  // The static field, declared by the type or the nearest base type that has one, named after the
  // property with the bindable-property field suffix; none when the chain has none.
  static const platform::rtti::FieldInfo* FindPropertyField(const Type& type, std::string_view propertyName);
  // The first declared constructor whose parameters take the argument types (by assignability); fails with
  // platform::InvalidOperationError naming the type and the argument types when none fits.
  static const platform::rtti::ConstructorInfo& FindConstructor(const Type& type,
                                                                std::span<const Type* const> argumentTypes);
  // The process's loaded modules, asked of the core module's application domain by name; none when it
  // cannot be asked or does not answer with an array of modules.
  static std::optional<AssemblyList> GetLoadedAssemblies();

 private:
  static LoadedTypeMap& Instance();
};

}  // namespace varrowick::livelink
