#pragma once
// BarcodeDecoder: one frame through zxing-cpp with the hints that scanning options ask for.

#include <optional>

#include <ZXing/DecodeHints.h>

#include "platform/scanner/grey_frame.h"
#include "platform/scanner/scan_result.h"
#include "platform/scanner/scanning_options.h"

namespace platform::scanner::detail {

// The decoder's hints for the options: try-harder, try-rotate and the formats.
ZXing::DecodeHints decode_hints(const ScanningOptions& options);

class BarcodeDecoder {
 public:
  explicit BarcodeDecoder(const ScanningOptions& options) : hints_(decode_hints(options)) {}

  // The barcode in the frame, or none. A frame whose pixels do not match its size, or larger than the
  // frame bounds, holds none.
  std::optional<ScanResult> decode(const GreyFrame& frame) const;

  const ZXing::DecodeHints& hints() const { return hints_; }

 private:
  ZXing::DecodeHints hints_;
};

}  // namespace platform::scanner::detail
