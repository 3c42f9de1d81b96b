/*
 * Runs a grey frame through zxing-cpp and turns a valid find into a ScanResult of text and format
 * name. The hints are built once from the scanning options and reused for each frame.
 */
#include "platform/scanner/detail/barcode_decoder.h"

#include <ZXing/ReadBarcode.h>

namespace platform::scanner::detail {
namespace {

ZXing::BarcodeFormats formats_of(const std::vector<std::string>& names) {
  ZXing::BarcodeFormats formats;
  for (const auto& name : names) {
    formats |= ZXing::BarcodeFormatFromString(name);
  }
  return formats;
}

}  // namespace

ZXing::DecodeHints decode_hints(const ScanningOptions& options) {
  return ZXing::DecodeHints()
      .setTryHarder(options.try_harder())
      .setTryRotate(options.auto_rotate())
      .setFormats(formats_of(options.possible_formats()));
}

std::optional<ScanResult> BarcodeDecoder::decode(const GreyFrame& frame) const {
  // ImageView takes a bare pointer and the size, so the pixel count must match first. Widening
  // before the multiplication keeps the product from overflowing.
  if (!frame_size_allowed(frame.width, frame.height) ||
      frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
    return std::nullopt;
  }
  auto result = ZXing::ReadBarcode(
      ZXing::ImageView(frame.pixels.data(), frame.width, frame.height, ZXing::ImageFormat::Lum), hints_);
  if (!result.isValid()) {
    return std::nullopt;
  }
  return ScanResult(result.text(), ZXing::ToString(result.format()));
}

}  // namespace platform::scanner::detail
