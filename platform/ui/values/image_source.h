#pragma once
// Image sources: where an image's pixels come from (a file name, a web address, or an embedded resource
// of a module). Heads load them; the toolkit only carries them.

#include <istream>
#include <memory>
#include <string>

#include "platform/rtti/rtti.h"

namespace platform::ui {

class ImageSource : public rtti::Object {
  PLATFORM_RTTI_OBJECT(ImageSource)
 public:
  static std::shared_ptr<ImageSource> from_file(std::string file);
  static std::shared_ptr<ImageSource> from_uri(std::string uri);
  static std::shared_ptr<ImageSource> from_resource(std::string resource_name, std::string module);
  // A text as markup gives it: an absolute address with a scheme other than "file" is a web address,
  // anything else a file name. The empty text gives none.
  static std::shared_ptr<ImageSource> from_text(const std::string& text);

  // A short description for heads and tests: "file:a.png", "uri:https://...", "resource:Module/name".
  virtual std::string describe() const { return {}; }
};

class FileImageSource final : public ImageSource {
  PLATFORM_RTTI_OBJECT(FileImageSource)
 public:
  FileImageSource() = default;
  explicit FileImageSource(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }
  void set_file(std::string file) { file_ = std::move(file); }
  std::string describe() const override { return "file:" + file_; }

 private:
  std::string file_;
};

class UriImageSource final : public ImageSource {
  PLATFORM_RTTI_OBJECT(UriImageSource)
 public:
  UriImageSource() = default;
  explicit UriImageSource(std::string uri) : uri_(std::move(uri)) {}
  const std::string& uri() const { return uri_; }
  void set_uri(std::string uri) { uri_ = std::move(uri); }
  std::string describe() const override { return "uri:" + uri_; }

 private:
  std::string uri_;
};

class EmbeddedImageSource final : public ImageSource {
  PLATFORM_RTTI_OBJECT(EmbeddedImageSource)
 public:
  EmbeddedImageSource() = default;
  EmbeddedImageSource(std::string resource_name, std::string module)
      : resource_name_(std::move(resource_name)), module_(std::move(module)) {}
  const std::string& resource_name() const { return resource_name_; }
  const std::string& module() const { return module_; }
  // The resource's bytes as a stream; null when the module has no such resource.
  std::unique_ptr<std::istream> open() const;
  std::string describe() const override { return "resource:" + module_ + "/" + resource_name_; }

 private:
  std::string resource_name_;
  std::string module_;
};

}  // namespace platform::ui
