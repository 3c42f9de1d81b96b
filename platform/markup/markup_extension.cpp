/*
 * Gives markup extensions their view of the place being filled, and exposes both the extension
 * call and that view to callers by name. The provider keeps raw pointers to the target, parents,
 * root and scope, so it owns none of them and must not outlive them.
 */
#include "platform/markup/markup_extension.h"

#include "platform/markup/markup_module.h"
#include "platform/markup/object_ref.h"
#include "platform/markup/type_lookup.h"

namespace platform::markup {

ServiceProvider::ServiceProvider(Target target, std::vector<rtti::Object*> parents, rtti::Object* root,
                                 ui::NameScope* scope, NamespaceScopePtr namespaces, SourcePosition position)
    : target_(std::move(target)),
      parents_(std::move(parents)),
      root_(root),
      scope_(scope),
      namespaces_(std::move(namespaces)),
      position_(position) {}

const rtti::Type* ServiceProvider::resolve_type(std::string_view qualified_name) const {
  try {
    // The namespace scope is dereferenced here, so the provider needs a non-null one. A name that
    // cannot be resolved in it raises MarkupError, which becomes null just like an unregistered
    // type.
    return try_find_type(resolve_type_name(qualified_name, *namespaces_, position_));
  } catch (const MarkupError&) {
    return nullptr;
  }
}

PLATFORM_MARKUP_REGISTER(IMarkupExtension) {
  type.method("ProvideValue",
              [](IMarkupExtension& extension, const std::shared_ptr<ServiceProvider>& services) {
                // Checked here because provide_value takes a reference.
                if (!services) {
                  throw ArgumentNullError("services");
                }
                return extension.provide_value(*services);
              });
}

PLATFORM_MARKUP_REGISTER(ServiceProvider) {
  type.property("TargetObject",
                [](const ServiceProvider& s) {
                  // Without a target object the property reads as an empty value.
                  return s.target_object() ? value_of(*s.target_object()) : rtti::Value();
                })
      .property("TargetProperty", &ServiceProvider::target_property)
      .property("TargetPropertyName", &ServiceProvider::target_property_name)
      .property("Line", [](const ServiceProvider& s) { return s.position().line; })
      .property("Column", [](const ServiceProvider& s) { return s.position().column; });
}

}  // namespace platform::markup
