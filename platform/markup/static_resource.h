#pragma once
// {StaticResource Key}: the value of a resource, looked up once while the tree is built: in the
// resources of the objects around the value (innermost first), then in the application's.

#include <string>

#include "platform/errors/errors.h"
#include "platform/markup/markup_extension.h"

namespace platform::markup {

// No resource has the key: the error names the key and where the reference stands.
class ResourceNotFoundError : public KeyNotFoundError {
 public:
  ResourceNotFoundError(std::string key, SourcePosition position);
  const std::string& key() const { return key_; }
  SourcePosition position() const { return position_; }

 private:
  std::string key_;
  SourcePosition position_;
};

class StaticResourceExtension final : public rtti::Object, public IMarkupExtension {
  PLATFORM_RTTI_OBJECT(StaticResourceExtension)
 public:
  const std::string& key() const { return key_; }
  void set_key(std::string key) { key_ = std::move(key); }

  // ResourceNotFoundError when no dictionary holds the key.
  rtti::Value provide_value(const ServiceProvider& services) override;

 private:
  std::string key_;
};

}  // namespace platform::markup
