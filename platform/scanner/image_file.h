#pragma once
// Reading PNG and JPEG images as grey frames. Image files come from outside: every size is bounded and
// every fault is a clear ImageFileError that names the file.

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string_view>

#include "platform/scanner/grey_frame.h"

namespace platform::scanner {

class ImageFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest image file read.
inline constexpr std::uintmax_t kMaxImageFileBytes = 64u << 20;

// ImageFileError for a missing or unreadable path, one that is no regular file, a file larger than
// kMaxImageFileBytes, another format than PNG or JPEG, a damaged image, or one larger than the frame
// bounds.
GreyFrame load_grey_image(const std::filesystem::path& path);

// The same for image bytes already in memory; `name` names them in errors.
GreyFrame decode_grey_image(std::span<const std::uint8_t> bytes, std::string_view name);

// Whether the bytes start like a PNG or a JPEG image.
bool looks_like_png_or_jpeg(std::span<const std::uint8_t> bytes);

}  // namespace platform::scanner
