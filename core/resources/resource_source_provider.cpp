/*
 * Decides how a markup source text becomes an image source. ProvideSource takes the first case
 * that fits: nothing for an empty text, a local copy when asked for, a web address, and otherwise
 * an embedded resource of the shared module. Refused copies are logged and give null, whereas file
 * system errors pass through to the caller.
 */
#include "core/resources/resource_source_provider.h"

#include <algorithm>
#include <string_view>

#include "core/resources/local_data_folder.h"
#include "core/resources/shared_module.h"
#include "platform/files/embedded_resources.h"
#include "platform/files/replace_file.h"
#include "platform/log/log.h"

namespace varrowick {
namespace {

using platform::ui::ImageSource;

// A web address is a scheme followed by this (http://..., https://...).
constexpr std::string_view kSchemeSeparator = "://";

// A letter first, then letters, digits, '+', '-' or '.'. The emptiness test must come first, since
// front() on an empty text is undefined.
bool is_scheme(std::string_view text) {
  const auto is_alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto is_scheme_char = [&](char c) {
    return is_alpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
  };
  return !text.empty() && is_alpha(text.front()) && std::all_of(text.begin(), text.end(), is_scheme_char);
}

bool is_web_address(std::string_view source) {
  const auto separator = source.find(kSchemeSeparator);
  return separator != std::string_view::npos && is_scheme(source.substr(0, separator));
}

// A name that stays inside the folder it is joined to: no folder part, not "." or "..".
bool is_plain_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace

std::shared_ptr<ImageSource> ResourceSourceProvider::ProvideSource(
    const platform::markup::ServiceProvider&) const {
  if (source_.empty()) {
    return nullptr;
  }
  // Tested before the web address, so a web address with UseLocalCopy set is not loaded from the
  // web: its slashes fail the plain-name check and the result is null.
  if (use_local_copy_) {
    return CopyToLocalFile();
  }
  if (is_web_address(source_)) {
    return ImageSource::from_uri(source_);
  }
  return ImageSource::from_resource(source_, std::string(kSharedModuleName));
}

std::shared_ptr<ImageSource> ResourceSourceProvider::CopyToLocalFile() const {
  if (!is_plain_file_name(source_)) {
    platform::log::warning("image source refused for a local copy: not a plain file name: " + source_);
    return nullptr;
  }
  // Only what the program carries is written into the data folder, so markup cannot make files of its own.
  const auto resource = platform::files::find_embedded_resource(kSharedModuleName, source_);
  if (!resource) {
    platform::log::warning("image source refused for a local copy: no embedded image is named " + source_);
    return nullptr;
  }
  const auto path = local_data_folder() / source_;
  // The bytes are viewed in place, not copied, and the explicit size keeps zero bytes inside the
  // image from cutting it short.
  platform::files::replace_file(
      path, std::string_view(reinterpret_cast<const char*>(resource->data()), resource->size()),
      platform::files::Durability::Cached);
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
