#pragma once
// The module-level attribute that maps a compiled page's markup resource path to the page's type. The
// markup compiler adds one for each page; the run-time loader and the live link find a page's markup,
// and a markup's page, through them.

#include <optional>
#include <string>

#include "platform/rtti/rtti.h"

namespace platform::markup {

class MarkupResourceAttribute final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(MarkupResourceAttribute)
 public:
  MarkupResourceAttribute(std::string resource_path, const rtti::Type* type)
      : resource_path_(std::move(resource_path)), type_(type) {}

  const std::string& resource_path() const { return resource_path_; }
  const rtti::Type* type() const { return type_; }

 private:
  std::string resource_path_;
  const rtti::Type* type_;
};

struct MarkupResource {
  std::string module;
  std::string path;
};

// Where the markup of `type` lives (the module that carries the attribute, and the path); none when no
// module maps a path to the type.
std::optional<MarkupResource> markup_resource_of(const rtti::Type& type);

}  // namespace platform::markup

// Registers, at start-up, that the markup at Path in Module builds Class.
#define PLATFORM_MARKUP_RESOURCE(Module, Path, Class)                                             \
  PLATFORM_RTTI_ASSEMBLY_ATTRIBUTE(Module,                                                        \
                                   std::make_shared<::platform::markup::MarkupResourceAttribute>( \
                                       Path, &::platform::rtti::type_of<Class>()),                \
                                   {std::string(Path), &::platform::rtti::type_of<Class>()})
