#pragma once
// A barcode scanner page that shows each code it reads in an alert, one alert per code, and scans only
// while it is on screen. It leaves scanning on after a result and never closes itself.

#include <memory>

#include "platform/scanner/scan_result.h"
#include "platform/scanner/scanner_page.h"

namespace varrowick {

class BarcodeScanPage : public platform::scanner::ScannerPage {
  PLATFORM_RTTI_OBJECT(BarcodeScanPage)
 public:
  // The package's default options and overlay.
  BarcodeScanPage();

  void BuildLayout();
  void LoadLayoutAtRunTime();

  // Scanning on once shown, off once hidden.
  void OnShown();
  void OnHidden();
  // On the scanner's worker thread: posts the alert for the code to the main thread.
  void HandleScanResult(const platform::rtti::ObjectPtr& sender,
                        const std::shared_ptr<platform::scanner::ScanResult>& result);

 protected:
  void on_appearing() override { OnShown(); }
  void on_disappearing() override { OnHidden(); }
};

}  // namespace varrowick
