/*
 * Creates the image sources for files, web addresses and embedded resources, and registers them
 * with the toolkit. Text from the registered converter goes through from_text, which picks between
 * file and web address; embedded resources are made through from_resource instead. Of the three,
 * only the embedded source opens its data here.
 */
#include "platform/ui/values/image_source.h"

#include "platform/files/embedded_resources.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {

std::shared_ptr<ImageSource> ImageSource::from_file(std::string file) {
  return std::make_shared<FileImageSource>(std::move(file));
}

std::shared_ptr<ImageSource> ImageSource::from_uri(std::string uri) {
  return std::make_shared<UriImageSource>(std::move(uri));
}

std::shared_ptr<ImageSource> ImageSource::from_resource(std::string resource_name, std::string module) {
  return std::make_shared<EmbeddedImageSource>(std::move(resource_name), std::move(module));
}

std::shared_ptr<ImageSource> ImageSource::from_text(const std::string& text) {
  if (text.empty()) {
    return nullptr;
  }
  auto scheme_end = text.find("://");
  if (scheme_end != std::string::npos && scheme_end > 0 && text.compare(0, scheme_end, "file") != 0) {
    return from_uri(text);
  }
  return from_file(text);
}

std::unique_ptr<std::istream> EmbeddedImageSource::open() const {
  // The module goes first here, the reverse of the constructor's order. Both are strings, so a
  // swap would still compile.
  return files::open_embedded_resource(module_, resource_name_);
}

PLATFORM_UI_REGISTER(ImageSource) {
  register_text_converter<std::shared_ptr<ImageSource>>(
      [](std::string_view text) { return ImageSource::from_text(std::string(text)); });
  type.static_method("FromFile", [](const std::string& file) { return ImageSource::from_file(file); })
      .static_method("FromUri", [](const std::string& uri) { return ImageSource::from_uri(uri); })
      .static_method("FromResource", [](const std::string& name, const std::string& module) {
        return ImageSource::from_resource(name, module);
      });
}

PLATFORM_UI_REGISTER(FileImageSource) {
  type.base<ImageSource>().constructor().property("File", &FileImageSource::file, &FileImageSource::set_file);
}

PLATFORM_UI_REGISTER(UriImageSource) {
  type.base<ImageSource>().constructor().property("Uri", &UriImageSource::uri, &UriImageSource::set_uri);
}

// Both properties are registered without setters, unlike File and Uri, so registered callers
// supply the name and module through FromResource.
PLATFORM_UI_REGISTER(EmbeddedImageSource) {
  type.base<ImageSource>()
      .constructor()
      .property("ResourceName", &EmbeddedImageSource::resource_name)
      .property("Module", &EmbeddedImageSource::module);
}

}  // namespace platform::ui
