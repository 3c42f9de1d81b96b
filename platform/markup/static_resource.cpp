/*
 * Registers the StaticResource extension and resolves its key through the parents that the
 * services give, throwing an error with the source position when nothing is found.
 */
#include "platform/markup/static_resource.h"

#include "platform/markup/markup_module.h"
#include "platform/ui/elements/content_property_attribute.h"
#include "platform/ui/elements/element.h"

namespace platform::markup {

// The base class is built first, so the message reads `key` before the move into key_ empties it.
ResourceNotFoundError::ResourceNotFoundError(std::string key, SourcePosition position)
    : KeyNotFoundError("no resource has the key '" + excerpt(key) + "' (" + describe(position) + ")"),
      key_(std::move(key)),
      position_(position) {}

rtti::Value StaticResourceExtension::provide_value(const ServiceProvider& services) {
  if (auto found = ui::find_resource_in_chain(services.parents(), key_)) {
    return *found;
  }
  throw ResourceNotFoundError(key_, services.position());
}

PLATFORM_MARKUP_REGISTER(StaticResourceExtension) {
  PLATFORM_UI_CONTENT_PROPERTY("Key");
  type.implements<IMarkupExtension>().constructor().property("Key", &StaticResourceExtension::key,
                                                             &StaticResourceExtension::set_key);
}

}  // namespace platform::markup
