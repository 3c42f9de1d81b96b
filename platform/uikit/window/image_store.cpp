/*
 * Turns an image source into a Cairo surface and keeps the result under the source's description.
 * get() answers from the cache or calls load(), which finds the bytes in the embedded resources or
 * on disk and hands them to decode() for checking and conversion. A failure travels up as null
 * with an error text, which get() logs. Entries are not dropped or refreshed, so a file changed
 * later still shows its first result. get() fills the map without a lock.
 */
#include "platform/uikit/window/image_store.h"

#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/files/embedded_resources.h"
#include "platform/log/log.h"

namespace platform::uikit::window {
namespace {

struct PixelsRelease {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

std::optional<std::vector<unsigned char>> read_bounded(const std::filesystem::path& path,
                                                       std::string& error) {
  std::error_code code;
  // The error code overloads turn a missing file into a message and not an exception.
  auto size = std::filesystem::file_size(path, code);
  if (code || !std::filesystem::is_regular_file(path, code)) {
    error = "cannot read the image file " + path.string();
    return std::nullopt;
  }
  // Checked before the buffer is made, so the file's size cannot ask for more memory than the
  // limit.
  if (size > ImageStore::kMaxBytes) {
    error = "the image file " + path.string() + " is larger than the limit";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  // Reads exactly the size found above; a file that has become shorter since then fails here.
  if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot read the image file " + path.string();
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

ImageStore::ImageStore(std::vector<std::string> bundle_modules)
    : bundle_modules_(std::move(bundle_modules)) {}

detail::SharedSurface ImageStore::decode(std::span<const unsigned char> bytes, std::string& error) {
  // The upper bound of 16777216 bytes also lets the length fit the int that stb_image takes.
  if (bytes.size() > kMaxBytes || bytes.empty()) {
    error = bytes.empty() ? "the image is empty" : "the image is larger than the limit";
    return nullptr;
  }
  const auto length = static_cast<int>(bytes.size());
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header first: a huge width or height is refused before any pixel memory is taken.
  if (stbi_info_from_memory(bytes.data(), length, &width, &height, &channels) == 0) {
    error = std::string("the image cannot be decoded: ") + stbi_failure_reason();
    return nullptr;
  }
  // With both sides at most 4096, the four-byte pixels take at most 64 MiB per copy.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    error =
        "the image is " + std::to_string(width) + "x" + std::to_string(height) + ", larger than the limit";
    return nullptr;
  }
  // The final 4 asks for RGBA whatever the file holds, which the step of four in the loop below
  // relies on; channels receives the file's own count.
  std::unique_ptr<stbi_uc, PixelsRelease> pixels(
      stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4));
  if (!pixels) {
    error = std::string("the image cannot be decoded: ") + stbi_failure_reason();
    return nullptr;
  }
  detail::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  // Cairo reports a failed creation through the surface's status and does not return null.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    error = "no memory for the image";
    return nullptr;
  }
  // Cairo wants a flush before its pixels are touched directly, and mark_dirty afterwards so that
  // it sees the change.
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  // RGBA bytes become premultiplied native-endian ARGB words.
  for (int y = 0; y < height; ++y) {
    // The stride is in bytes and may exceed width * 4, so the row offset is applied to the byte
    // pointer before the cast.
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    const stbi_uc* in = pixels.get() + static_cast<std::ptrdiff_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, in += 4) {
      const std::uint32_t a = in[3];
      // Adding 127 rounds to the nearest value: 100 at alpha 129 is 50.6 and gives 13027 / 255 =
      // 51, where plain division would give 50.
      auto premultiply = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      row[x] = (a << 24) | (premultiply(in[0]) << 16) | (premultiply(in[1]) << 8) | premultiply(in[2]);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return detail::share(std::move(surface));
}

detail::SharedSurface ImageStore::load(const ui::ImageSource& source, std::string& error) const {
  if (auto* embedded = dynamic_cast<const ui::EmbeddedImageSource*>(&source)) {
    auto bytes = files::find_embedded_resource(embedded->module(), embedded->resource_name());
    if (!bytes) {
      error = "no embedded image " + source.describe();
      return nullptr;
    }
    return decode(*bytes, error);
  }
  if (auto* file = dynamic_cast<const ui::FileImageSource*>(&source)) {
    const std::filesystem::path path(file->file());
    // True for a bare name only: "logo.png" is looked up in the modules first, "img/logo.png" goes
    // straight to the disk.
    if (path.has_filename() && path.filename() == path) {
      for (const auto& module : bundle_modules_) {
        if (auto bytes = files::find_embedded_resource(module, file->file())) {
          // The first module that has the name decides; if its bytes do not decode, neither later
          // modules nor the disk are tried.
          return decode(*bytes, error);
        }
      }
    }
    auto bytes = read_bounded(path, error);
    return bytes ? decode(*bytes, error) : nullptr;
  }
  error = "images from " + source.describe() + " are not fetched";
  return nullptr;
}

detail::SharedSurface ImageStore::get(const ui::ImageSource& source) {
  auto key = source.describe();
  // Sources with the same description share one entry. A stored null counts as found, so a failed
  // source returns here too.
  if (auto it = images_.find(key); it != images_.end()) {
    return it->second;
  }
  std::string error;
  auto image = load(source, error);
  if (!image) {
    log::warning("image not shown: " + error);
  }
  // A failure is kept too, so it is neither read nor logged again.
  images_.emplace(std::move(key), image);
  return image;
}

}  // namespace platform::uikit::window
