#pragma once
// ResourceSourceProvider: turns a source text of page markup into an image source: an embedded image of
// the shared module, an image at a web address, or (UseLocalCopy) a copy of the embedded image written
// into the local data folder. Page markup writes it where an image source goes, with its two members as
// attributes.

#include <memory>
#include <string>

#include "platform/markup/markup_extension.h"
#include "platform/rtti/rtti.h"
#include "platform/ui/values/image_source.h"

namespace varrowick {

class ResourceSourceProvider : public platform::rtti::Object, public platform::markup::IMarkupExtension {
  PLATFORM_RTTI_OBJECT(ResourceSourceProvider)
 public:
  // The name of an embedded resource, or a web address; empty for none.
  const std::string& Source() const { return source_; }
  void SetSource(std::string source) { source_ = std::move(source); }
  bool UseLocalCopy() const { return use_local_copy_; }
  void SetUseLocalCopy(bool value) { use_local_copy_ = value; }

  // The image source to set, or null for none. The service provider is not used.
  std::shared_ptr<platform::ui::ImageSource> ProvideSource(
      const platform::markup::ServiceProvider& services) const;
  platform::rtti::Value provide_value(const platform::markup::ServiceProvider& services) override {
    return ProvideSource(services);
  }

  // Writes the embedded resource named by Source into a file of the same name in the local data folder
  // (again on every call) and gives an image source reading that file. Only the name of an embedded
  // resource is copied, and only a plain file name: any other source gives null and writes nothing. The
  // file is replaced whole, never written through a link that stands in its place. A file that cannot be
  // written fails with the file system's error.
  std::shared_ptr<platform::ui::ImageSource> CopyToLocalFile() const;

 private:
  std::string source_;
  bool use_local_copy_ = false;
};

}  // namespace varrowick
