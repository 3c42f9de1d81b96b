/*
 * Turns raw camera bytes into grey frames. YUYV needs just its luminance bytes copied, while MJPEG
 * goes through the JPEG decoder after missing Huffman tables are put in. The marker scan serves
 * both sides of that repair: it finds the tables in a JPEG made by stb, and the place to insert
 * them in the camera's frame.
 */
#include "platform/scanner/detail/frame_conversion.h"

#include <stb_image_write.h>

#include "platform/scanner/image_file.h"

namespace platform::scanner::detail {
namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kHuffmanTables = 0xC4;

// Where a JPEG's first Huffman-table segment and its scan start, when it has them (only the markers
// before the scan are read).
struct MarkerScan {
  std::optional<std::size_t> huffman_tables;
  std::optional<std::size_t> start_of_scan;
};

MarkerScan scan_markers(std::span<const std::uint8_t> jpeg) {
  MarkerScan found;
  if (jpeg.size() < 4 || jpeg[0] != kMarker || jpeg[1] != kStartOfImage) {
    return found;
  }
  std::size_t at = 2;
  while (at + 1 < jpeg.size()) {
    if (jpeg[at] != kMarker) {
      return found;  // not a marker where one must be: damaged, leave it to the decoder
    }
    std::uint8_t code = jpeg[at + 1];
    // Moves by one byte only, since the second 0xFF may itself begin the marker.
    if (code == kMarker) {
      ++at;  // fill byte
      continue;
    }
    if (code == kStartOfScan) {
      found.start_of_scan = at;
      return found;
    }
    // Only the first table segment is kept, as its presence alone decides whether a frame needs
    // tables.
    if (code == kHuffmanTables && !found.huffman_tables) {
      found.huffman_tables = at;
    }
    if ((code >= 0xD0 && code <= 0xD7) || code == 0x01) {
      at += 2;  // markers without a length
      continue;
    }
    if (at + 3 >= jpeg.size()) {
      return found;
    }
    std::size_t length = (static_cast<std::size_t>(jpeg[at + 2]) << 8) | jpeg[at + 3];
    if (length < 2) {
      return found;
    }
    // The length counts its own two bytes but not the marker's two: a segment at 2 with length 67
    // puts the next marker at 71.
    at += 2 + length;
  }
  return found;
}

// The standard Huffman tables as one marker segment, taken from a JPEG that stb writes (it always
// writes the standard tables).
std::vector<std::uint8_t> make_standard_tables() {
  std::vector<std::uint8_t> encoded;
  // The picture's content does not matter, because only the table segment of the encoded file is
  // used.
  const std::uint8_t pixels[8 * 8] = {};
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
      },
      &encoded, 8, 8, 1, pixels, 90);
  auto markers = scan_markers(encoded);
  if (!markers.huffman_tables) {
    return {};
  }
  std::size_t at = *markers.huffman_tables;
  std::size_t length = (static_cast<std::size_t>(encoded[at + 2]) << 8) | encoded[at + 3];
  auto begin = encoded.begin() + static_cast<std::ptrdiff_t>(at);
  return {begin, begin + static_cast<std::ptrdiff_t>(2 + length)};
}

const std::vector<std::uint8_t>& standard_tables() {
  // Built on first use and then shared; the language makes this initialisation happen once even
  // with several threads.
  static const std::vector<std::uint8_t> kTables = make_standard_tables();
  return kTables;
}

}  // namespace

std::optional<GreyFrame> yuyv_to_grey(std::span<const std::uint8_t> bytes, std::int32_t width,
                                      std::int32_t height, std::int32_t bytes_per_line) {
  // Widened to 64 bits so that doubling the width cannot overflow.
  if (!frame_size_allowed(width, height) || bytes_per_line < 2 * static_cast<std::int64_t>(width)) {
    return std::nullopt;
  }
  auto line = static_cast<std::size_t>(bytes_per_line);
  auto w = static_cast<std::size_t>(width);
  auto h = static_cast<std::size_t>(height);
  // The last line may come without its padding. For 640x480 with 1408 bytes a line, 1408 * 479 +
  // 1280 = 675712 bytes are enough, not the full 675840.
  if (bytes.size() < line * (h - 1) + 2 * w) {
    return std::nullopt;
  }
  GreyFrame frame;
  frame.width = width;
  frame.height = height;
  frame.pixels.resize(w * h);
  for (std::size_t y = 0; y < h; ++y) {
    const std::uint8_t* row = bytes.data() + y * line;
    std::uint8_t* out = frame.pixels.data() + y * w;
    for (std::size_t x = 0; x < w; ++x) {
      // Bytes run Y U Y V, so pixels 0, 1 and 2 take bytes 0, 2 and 4 and the colour bytes are
      // skipped.
      out[x] = row[2 * x];
    }
  }
  return frame;
}

std::vector<std::uint8_t> with_huffman_tables(std::span<const std::uint8_t> jpeg) {
  auto markers = scan_markers(jpeg);
  const auto& tables = standard_tables();
  if (markers.huffman_tables || !markers.start_of_scan || tables.empty()) {
    return {jpeg.begin(), jpeg.end()};
  }
  std::vector<std::uint8_t> out;
  out.reserve(jpeg.size() + tables.size());
  // The tables go right before the scan marker, as the decoder must know them before it reads the
  // scan's coded data.
  auto scan = jpeg.begin() + static_cast<std::ptrdiff_t>(*markers.start_of_scan);
  out.insert(out.end(), jpeg.begin(), scan);
  out.insert(out.end(), tables.begin(), tables.end());
  out.insert(out.end(), scan, jpeg.end());
  return out;
}

GreyFrame mjpeg_to_grey(std::span<const std::uint8_t> bytes) {
  return decode_grey_image(with_huffman_tables(bytes), "camera frame");
}

}  // namespace platform::scanner::detail
