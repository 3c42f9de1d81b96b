#pragma once
// Camera frames to grey frames: YUYV (the luminance bytes) and MJPEG (a JPEG per frame, often without
// its Huffman tables, which the standard ones then stand in for).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/scanner/grey_frame.h"

namespace platform::scanner::detail {

// The luminance of a YUYV frame (two bytes a pixel, luminance first); none when the bytes are too few
// for the size or the size is out of bounds.
std::optional<GreyFrame> yuyv_to_grey(std::span<const std::uint8_t> bytes, std::int32_t width,
                                      std::int32_t height, std::int32_t bytes_per_line);

// One MJPEG frame as a grey frame; ImageFileError for a damaged one.
GreyFrame mjpeg_to_grey(std::span<const std::uint8_t> bytes);

// The JPEG with the standard Huffman tables put before its scan when it has none of its own; the
// bytes as they are when it has some or is no JPEG.
std::vector<std::uint8_t> with_huffman_tables(std::span<const std::uint8_t> jpeg);

}  // namespace platform::scanner::detail
