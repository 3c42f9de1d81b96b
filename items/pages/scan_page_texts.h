#pragma once
// Texts of the barcode pages that tests and other code must match. The markup of the pages writes the
// same texts. The scan entry page also shows texts of the item pages (item_page_texts.h): the submit
// caption, the title and details captions, and the alerts after a submission; its not-found alert is
// titled like the success alert.

#include <string_view>

namespace varrowick {

// The scan entry page.
inline constexpr std::string_view kScanEntryTitle = "Scan";
inline constexpr std::string_view kScanPrompt = "Tap here to scan a barcode";
inline constexpr std::string_view kScannedCodeCaption = "Barcode:";
// The element name of the label that shows the last scanned code.
inline constexpr std::string_view kScannedCodeLabelName = "ScannedCodeLabel";
// The top text of the scanner's overlay.
inline constexpr std::string_view kScanInstruction = "Hold the item's barcode in front of the camera";
inline constexpr std::string_view kItemNotFoundMessage =
    "No item of the last loaded list has this barcode. Load the item list again if the item is new.";

// The stand-alone barcode scan page: the title its layout sets, the one its constructor sets (shown),
// and the title of the alert that shows each code it reads.
inline constexpr std::string_view kBarcodeScanLayoutTitle = "Scanner";
inline constexpr std::string_view kBarcodeScanTitle = "Scan a barcode";
inline constexpr std::string_view kBarcodeReadAlertTitle = "Barcode read";

}  // namespace varrowick
