#pragma once
// GreyFrame: one frame as 8-bit luminance, rows top to bottom without padding; what the scanner decodes.

#include <cstdint>
#include <vector>

namespace platform::scanner {

struct GreyFrame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // width * height bytes.
  std::vector<std::uint8_t> pixels;
};

// The largest frame the scanner takes, from a file or a camera: it bounds memory and decoding time.
inline constexpr std::int64_t kMaxFrameSide = 10'000;
inline constexpr std::int64_t kMaxFramePixels = 25'000'000;

inline bool frame_size_allowed(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxFrameSide && height <= kMaxFrameSide &&
         width * height <= kMaxFramePixels;
}

}  // namespace platform::scanner
