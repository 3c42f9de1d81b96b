#pragma once
// ContentPropertyAttribute: names the property that markup fills with an element's child content
// ("Content" for pages and frames, "Children" for layouts). Element classes carry it as a custom
// attribute.

#include <string>

#include "platform/rtti/rtti.h"

namespace platform::ui {

class ContentPropertyAttribute final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(ContentPropertyAttribute)
 public:
  explicit ContentPropertyAttribute(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // The attribute and constructor arguments to pass to TypeBuilder::attribute.
  static rtti::ObjectPtr make(const std::string& name) {
    return std::make_shared<ContentPropertyAttribute>(name);
  }

 private:
  std::string name_;
};

// The content-property name that `type` or its nearest base type carries; empty when none does.
std::string content_property_name(const rtti::Type& type);

}  // namespace platform::ui

// In a registration block: marks the class's content property.
#define PLATFORM_UI_CONTENT_PROPERTY(Name) \
  type.attribute(::platform::ui::ContentPropertyAttribute::make(Name), {std::string(Name)})
