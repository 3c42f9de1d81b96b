/*
 * Finds a page type's markup by searching the attributes of every registered assembly.
 */
#include "platform/markup/markup_resource_attribute.h"

#include "platform/markup/markup_module.h"

namespace platform::markup {

std::optional<MarkupResource> markup_resource_of(const rtti::Type& type) {
  for (const auto& assembly : rtti::Registry::instance().assemblies()) {
    for (const auto& attribute : assembly->custom_attributes()) {
      auto* resource = dynamic_cast<const MarkupResourceAttribute*>(attribute.instance.get());
      // Types are compared by address, so a derived page does not pick up its base's entry. The
      // first match in registry order wins, and its assembly supplies the module name.
      if (resource != nullptr && resource->type() == &type) {
        return MarkupResource{assembly->name(), resource->resource_path()};
      }
    }
  }
  return std::nullopt;
}

PLATFORM_MARKUP_REGISTER(MarkupResourceAttribute) {
  type.constructor_with<std::string, const rtti::Type*>()
      .property("ResourcePath", &MarkupResourceAttribute::resource_path)
      .property("Type", &MarkupResourceAttribute::type);
}

}  // namespace platform::markup
