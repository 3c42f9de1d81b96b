/*
 * Builds a barcode decoder from the options for one call and decodes one frame.
 */
#include "platform/scanner/frame_decoding.h"

#include "platform/scanner/detail/barcode_decoder.h"

namespace platform::scanner {

std::optional<ScanResult> decode_frame(const GreyFrame& frame, const ScanningOptions& options) {
  return detail::BarcodeDecoder(options).decode(frame);
}

}  // namespace platform::scanner
