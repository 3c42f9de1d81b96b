#pragma once
// ImageStore: the pixels of image sources, decoded once and kept. Embedded resources and files are
// read with bounds (bytes and pixels), since an image file may come from anywhere; web addresses are
// not fetched. A source that cannot be shown gives none, logged once.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/values/image_source.h"
#include "platform/uikit/window/detail/cairo_handles.h"

namespace platform::uikit::window {

class ImageStore {
 public:
  // Largest file read, and largest width or height decoded.
  static constexpr std::size_t kMaxBytes = 16u << 20;
  static constexpr int kMaxSide = 4096;

  // `bundle_modules`: where a plain file name is looked up as an embedded resource, in this order, before
  // it is read as a file.
  explicit ImageStore(std::vector<std::string> bundle_modules = {});

  // The decoded image (an ARGB32 surface), or null.
  detail::SharedSurface get(const ui::ImageSource& source);

  // Decodes image bytes (PNG, JPEG, BMP, GIF's first frame) within the bounds; null with `error` set
  // otherwise.
  static detail::SharedSurface decode(std::span<const unsigned char> bytes, std::string& error);

 private:
  detail::SharedSurface load(const ui::ImageSource& source, std::string& error) const;

  std::vector<std::string> bundle_modules_;
  std::unordered_map<std::string, detail::SharedSurface> images_;
};

}  // namespace platform::uikit::window
