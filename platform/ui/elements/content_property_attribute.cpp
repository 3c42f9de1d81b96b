/*
 * Finds a type's content property by walking from the type itself up its base types and stopping
 * at the first ContentPropertyAttribute. A derived class can thus replace the name its base
 * carries, and one without the attribute inherits it.
 */
#include "platform/ui/elements/content_property_attribute.h"

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {

std::string content_property_name(const rtti::Type& type) {
  for (const rtti::Type* level = &type; level != nullptr; level = level->base_type()) {
    for (const auto& attribute : level->custom_attributes()) {
      if (auto* content = dynamic_cast<const ContentPropertyAttribute*>(attribute.instance.get())) {
        return content->name();
      }
    }
  }
  return {};
}

PLATFORM_UI_REGISTER(ContentPropertyAttribute) {
  type.constructor_with<std::string>().property("Name", &ContentPropertyAttribute::name);
}

}  // namespace platform::ui
