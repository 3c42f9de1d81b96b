#pragma once
// Markup extensions: objects that stand in markup where a value is expected and give the value to set
// (the static-resource reference, an image source made from a source text). The loader and compiled
// pages set an extension's own values first, then ask it for the value with a service provider that
// tells where the value goes and what surrounds it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/markup/syntax/markup_document.h"
#include "platform/rtti/rtti.h"
#include "platform/ui/bindable/bindable_property.h"

namespace platform::ui {
class NameScope;
}

namespace platform::markup {

// What a markup extension may ask about the place of its value. Valid during provide_value only.
class ServiceProvider final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(ServiceProvider)
 public:
  struct Target {
    rtti::Object* object = nullptr;
    std::shared_ptr<ui::BindableProperty> property;  // none for a property that is not bindable
    std::string property_name;
  };

  ServiceProvider(Target target, std::vector<rtti::Object*> parents, rtti::Object* root, ui::NameScope* scope,
                  NamespaceScopePtr namespaces, SourcePosition position);

  // The object and property that receive the value.
  rtti::Object* target_object() const { return target_.object; }
  const std::shared_ptr<ui::BindableProperty>& target_property() const { return target_.property; }
  const std::string& target_property_name() const { return target_.property_name; }
  // The target and the objects around it up to the page (for a cell: up to the cell, then the list's
  // chain up to the page), innermost first: where static resources are looked up.
  const std::vector<rtti::Object*>& parents() const { return parents_; }
  // The page (or cell) being built.
  rtti::Object* root_object() const { return root_; }
  // The name scope in force.
  ui::NameScope* name_scope() const { return scope_; }
  // The markup's namespace prefixes in force, each with the namespace it stands for.
  const NamespaceScope& namespaces() const { return *namespaces_; }
  // A type named as markup names it ("local:TextBox"); null when no registered type has that name.
  const rtti::Type* resolve_type(std::string_view qualified_name) const;
  // Where the value stands in the markup.
  SourcePosition position() const { return position_; }

 private:
  Target target_;
  std::vector<rtti::Object*> parents_;
  rtti::Object* root_;
  ui::NameScope* scope_;
  NamespaceScopePtr namespaces_;
  SourcePosition position_;
};

class IMarkupExtension {
 public:
  virtual ~IMarkupExtension() = default;
  // The value to set where the extension stands.
  virtual rtti::Value provide_value(const ServiceProvider& services) = 0;
};

}  // namespace platform::markup
