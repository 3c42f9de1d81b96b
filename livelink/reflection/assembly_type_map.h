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
  static constexpr std::string_view kAppDomainTypeName = "Platform.AppDomain";
  static constexpr std::string_view kCurrentDomainProperty = "CurrentDomain";
  static constexpr std::string_view kAssemblyListMethod = "GetAssemblies";
  static constexpr std::string_view kArraySuffix = "[]";
  // Joins a type name and a module name into a module-qualified type name.
  static constexpr std::string_view kAssemblySeparator = ", ";
  static constexpr std::string_view kNamespaceSeparator = ".";
  static constexpr std::string_view kEmptyNameMessage = "A type name is required, but the name is empty";
  static constexpr std::string_view kMissingConstructorOpening = "No constructor of ";
  static constexpr std::string_view kMissingConstructorMiddle = " takes the argument types ";

  // The process's map (see LoadedTypeMap), over the modules read when it is first used.
  static const LoadedTypeMap::TypeMap& TypesByName();
  static const std::vector<platform::rtti::Value>& MarkupResourceAttributes();
  static const std::optional<AssemblyList>& Assemblies();

  static void EnsureLoaded();
  static const Type* FindType(std::string_view name);
  // A type whose name starts with the toolkit's namespace (any letter case), looked up in each toolkit
  // module in turn; none for other names. An empty name fails with platform::InvalidOperationError.
  static const Type* FindToolkitType(std::string_view name);
  static const Type* FindTypeByMarkupPath(const std::optional<std::string>& assembly_name,
                                          std::string_view path);
  static std::optional<AttachedProperty> FindAttachedProperty(std::string_view short_type_name,
                                                              std::string_view property_name);
  // The static field, declared by the type or the nearest base type that has one, named after the
  // property with the bindable-property field suffix; none when the chain has none.
  static const platform::rtti::FieldInfo* FindPropertyField(const Type& type, std::string_view property_name);
  // The first declared constructor whose parameters take the argument types (by assignability); fails with
  // platform::InvalidOperationError naming the type and the argument types when none fits.
  static const platform::rtti::ConstructorInfo& FindConstructor(const Type& type,
                                                                std::span<const Type* const> argument_types);
  // The process's loaded modules, asked of the core module's application domain by name; none when it
  // cannot be asked or does not answer with an array of modules.
  static std::optional<AssemblyList> GetLoadedAssemblies();

 private:
  static LoadedTypeMap& Instance();
};

}  // namespace varrowick::livelink
