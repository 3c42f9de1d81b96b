#pragma once
// The full-name map and the markup-resource attributes of one array of modules, filled once, on the first
// look-up that needs them, and never cleared: modules registered after the fill are not seen.
// AssemblyTypeMap keeps the process's one, over the modules loaded at its start.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtti/rtti.h"

namespace varrowick::livelink {

class LoadedTypeMap {
 public:
  using AssemblyList = std::vector<std::shared_ptr<platform::rtti::Assembly>>;
  using TypeMap = std::map<std::string, const platform::rtti::Type*, std::less<>>;
  // The type whose full name matched, and the static bindable-property field found on it or a base type.
  using AttachedProperty = std::pair<const platform::rtti::Type*, const platform::rtti::FieldInfo*>;

  // None: no module list could be read; every look-up through the map then finds nothing.
  explicit LoadedTypeMap(std::optional<AssemblyList> assemblies);

  // Full name to type; for equal full names the type of the later module in the list.
  const TypeMap& TypesByName() const { return types_by_name_; }
  // The module-level attributes that are, or derive from, the markup-resource attribute.
  const std::vector<platform::rtti::Value>& MarkupResourceAttributes() const {
    return markup_resource_attributes_;
  }
  const std::optional<AssemblyList>& Assemblies() const { return assemblies_; }

  // Fills the map and the attribute list while the map is empty; a module that cannot be read
  // contributes what was read before the failure.
  void EnsureLoaded();

  // A type by full name; "Name[]" is the one-dimensional array of Name. Toolkit types missing from the map
  // are resolved in the toolkit's modules. An empty name fails with platform::InvalidOperationError.
  const platform::rtti::Type* FindType(std::string_view name);
  // The type whose markup-resource attribute carries the path, defined in the named module. Sees only an
  // earlier fill. An absent module name matches no module.
  const platform::rtti::Type* FindTypeByMarkupPath(const std::optional<std::string>& assembly_name,
                                                   std::string_view path) const;
  // The first type, in full-name order, whose full name ends with "." and the short name and which has
  // (itself or through a base type) the static bindable-property field for the property.
  std::optional<AttachedProperty> FindAttachedProperty(std::string_view short_type_name,
                                                       std::string_view property_name);

 private:
  void read(const platform::rtti::Assembly& assembly);

  TypeMap types_by_name_;
  std::vector<platform::rtti::Value> markup_resource_attributes_;
  std::optional<AssemblyList> assemblies_;
};

}  // namespace varrowick::livelink
