/*
 * Registers ScanResult at run time as an EventArgs type, default-constructible, with getter-only
 * properties for the decoded text and its format.
 */
#include "platform/scanner/scan_result.h"

#include "platform/rtti/builder.h"
#include "platform/scanner/scanner_module.h"

namespace platform::scanner {

PLATFORM_SCANNER_REGISTER(ScanResult) {
  type.base<ui::EventArgs>()
      .constructor()
      .property("Text", [](const ScanResult& result) { return result.text(); })
      .property("BarcodeFormat", [](const ScanResult& result) { return result.format(); });
}

}  // namespace platform::scanner
