#pragma once
// Scanning without a camera: the window offers "Scan from an image file" on a scanner page. A pop-up
// takes the file's path; a picture in which a barcode is read goes to the scanner page as its next frame,
// and the page deals with it as with a camera's. A picture with none leaves the page as it was, and the
// pop-up stays open and says so. Files dropped onto the window go the same way.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/popup/popup_page.h"
#include "platform/scanner/scanner_page.h"
#include "platform/ui/views/text_views.h"

namespace platform::uikit::window {

// The offer's text, on the button the window draws on a scanner page and as the pop-up's title.
inline constexpr const char* kScanFromFileText = "Scan from an image file";

// A picture in which the scanner page reads no barcode.
class NoBarcodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Hands the picture of a PNG or JPEG file to the scanner page as its next frame. ImageFileError (naming
// the file and the fault) for a file that is no usable image; NoBarcodeError ("No barcode was found in
// FILE"), handing nothing over, when the page would read no barcode in it; InvalidOperationError when the
// page has too many frames waiting.
void scan_image_file(scanner::ScannerPage& page, const std::filesystem::path& path);

// The pop-up: a path entry (Enter scans), the fault of the last try, and the buttons Cancel and Scan.
// It closes itself once the file went to the page.
class ScanFromFilePage final : public popup::PopupPage {
  PLATFORM_RTTI_OBJECT(ScanFromFilePage)
 public:
  explicit ScanFromFilePage(std::weak_ptr<scanner::ScannerPage> scanner);

  ui::Entry& path_entry() { return *path_; }
  // Why the last try failed; empty after none or a success.
  std::string fault() const { return fault_->text(); }
  void show_fault(const std::string& fault) { fault_->set_text(fault); }
  // Scans the file the entry names; false, with the fault shown, when it could not.
  bool scan();

 private:
  std::weak_ptr<scanner::ScannerPage> scanner_;
  std::shared_ptr<ui::Entry> path_;
  std::shared_ptr<ui::Label> fault_;
};

}  // namespace platform::uikit::window
