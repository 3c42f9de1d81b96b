#pragma once
// Scanning a stock item: a tap opens the barcode scanner, the scanned code is looked up among the last
// loaded records, the found item's title and details are shown and its quantity is counted up and down;
// the toolbar item submits the found item. A code no record has brings an alert and keeps the item.

#include <memory>
#include <string>

#include "items/viewmodels/scan_entry_view_model.h"
#include "platform/scanner/scan_result.h"
#include "platform/scanner/scanner_page.h"
#include "platform/ui/core/event_args.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/text_views.h"

namespace varrowick {

class ScanEntryPage : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(ScanEntryPage)
 public:
  ScanEntryPage();

  void BuildLayout();
  void LoadLayoutAtRunTime();

  const std::shared_ptr<ScanEntryViewModel>& ViewModel() const { return view_model_; }

  // Named element: the last scanned code, also when no record has it.
  std::shared_ptr<platform::ui::Label> ScannedCodeLabel;

  // The toolbar item: submits the found item without waiting, then tells the user how it went (nothing
  // without a usable item or while an earlier submission runs).
  void OnActionClicked(const platform::rtti::ObjectPtr& sender,
                       const std::shared_ptr<platform::ui::EventArgs>& args);
  // The scan frame: pushes a new scanner page and, once it is shown, hears its results.
  void OnScanClicked(const platform::rtti::ObjectPtr& sender,
                     const std::shared_ptr<platform::ui::TappedEventArgs>& args);
  // A result of `scanner`, on its worker thread: switches its scanning off and leaves the rest to the
  // main thread.
  void HandleScanResult(platform::scanner::ScannerPage& scanner, const platform::scanner::ScanResult& result);
  // On the main thread: closes `scanner` when it is still in front on this page's stack, shows the code
  // and takes the first last-loaded record that has it, or shows the not-found alert.
  void LookUpScannedItem(std::string code, std::shared_ptr<platform::scanner::ScannerPage> scanner);
  // Whether `record` carries exactly `code` as its barcode (no case folding, no trimming).
  static bool MatchesScannedCode(const ItemRecord& record, const std::string& code);

 private:
  platform::tasks::Task<void> submit();
  platform::tasks::Task<void> scan();
  platform::tasks::Task<void> look_up(std::string code,
                                      std::shared_ptr<platform::scanner::ScannerPage> scanner);

  std::shared_ptr<ScanEntryViewModel> view_model_;
};

}  // namespace varrowick
