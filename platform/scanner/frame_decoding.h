#pragma once
// Reading a barcode from one frame with a scanner's options, outside a scanner page: what a head checks a
// picture with before it hands the picture to the page, so that it can tell the user at once when the
// picture holds none.

#include <optional>

#include "platform/scanner/grey_frame.h"
#include "platform/scanner/scan_result.h"
#include "platform/scanner/scanning_options.h"

namespace platform::scanner {

// The barcode the page with these options would read in the frame, or none.
std::optional<ScanResult> decode_frame(const GreyFrame& frame, const ScanningOptions& options);

}  // namespace platform::scanner
