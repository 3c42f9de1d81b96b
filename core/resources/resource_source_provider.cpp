#include "core/resources/resource_source_provider.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "core/resources/local_data_folder.h"
#include "core/resources/shared_module.h"
#include "platform/files/embedded_resources.h"
#include "platform/log/log.h"

namespace varrowick {
namespace {

using platform::ui::ImageSource;

// Sources that start with this are web addresses (both http and https).
constexpr std::string_view WebAddressMarker = "http";

bool is_web_address(std::string_view source) {
  return source.starts_with(WebAddressMarker);
}

// A name that stays inside the folder it is joined to: no folder part, not "." or "..".
bool is_plain_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

[[noreturn]] void throw_write_failure(const std::filesystem::path& path) {
  throw std::system_error(std::make_error_code(std::errc::io_error),
                          "cannot write the image file " + path.string());
}

}  // namespace

std::shared_ptr<ImageSource> ResourceSourceProvider::ProvideSource(
    const platform::markup::ServiceProvider&) const {
  if (source_.empty()) {
    return nullptr;
  }
  if (use_local_copy_) {
    return CopyToLocalFile();
  }
  if (is_web_address(source_)) {
    return ImageSource::from_uri(source_);
  }
  return ImageSource::from_resource(source_, std::string(SharedModuleName));
}

std::shared_ptr<ImageSource> ResourceSourceProvider::CopyToLocalFile() const {
  if (!is_plain_file_name(source_)) {
    platform::log::warning("image source refused for a local copy: not a plain file name: " + source_);
    return nullptr;
  }
  const auto path = local_data_folder() / source_;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    throw_write_failure(path);
  }
  if (auto resource = platform::files::open_embedded_resource(SharedModuleName, source_)) {
    auto end = std::copy(std::istreambuf_iterator<char>(*resource), std::istreambuf_iterator<char>(),
                         std::ostreambuf_iterator<char>(file));
    if (end.failed()) {
      throw_write_failure(path);
    }
  }
  file.close();
  if (!file) {
    throw_write_failure(path);
  }
  return ImageSource::from_file(path.string());
}

PLATFORM_RTTI_REGISTER(ResourceSourceProvider, "Varrowick.ResourceSourceProvider", "Varrowick") {
  type.implements<platform::markup::IMarkupExtension>()
      .constructor()
      .property("Source", &ResourceSourceProvider::Source, &ResourceSourceProvider::SetSource)
      .property("UseLocalCopy", &ResourceSourceProvider::UseLocalCopy,
                &ResourceSourceProvider::SetUseLocalCopy)
      .method("CopyToLocalFile", &ResourceSourceProvider::CopyToLocalFile);
}

}  // namespace varrowick
