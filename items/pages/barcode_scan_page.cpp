/*
 * Turns scan results into alerts and ties scanning to the page's visibility. A result arrives on
 * the scanner's thread, where only its text is taken; the rest is posted to the main thread, which
 * starts the alert as a detached task. The posted closure owns the page and the text and passes
 * both on to the coroutine.
 */
#include "items/pages/barcode_scan_page.h"

#include "items/pages/item_page_texts.h"
#include "items/pages/scan_page_texts.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"
#include "platform/tasks/main_loop.h"

namespace varrowick {

namespace scanner = platform::scanner;
using platform::rtti::ObjectPtr;

namespace {

// The page stays alive until its alert is answered.
platform::tasks::Task<void> show_code(std::shared_ptr<BarcodeScanPage> page, std::string code) {
  co_await page->display_alert(std::string(kBarcodeReadAlertTitle), std::move(code),
                               std::string(kAlertButtonText));
}

}  // namespace

BarcodeScanPage::BarcodeScanPage() : ScannerPage(nullptr, nullptr) {
  BuildLayout();
  set_title(std::string(kBarcodeScanTitle));
}

void BarcodeScanPage::OnShown() {
  // The base class must be named here: on_appearing is overridden to call OnShown, so an
  // unqualified call would recurse without end. OnHidden does the same for on_disappearing.
  ScannerPage::on_appearing();
  set_is_scanning(true);
}

void BarcodeScanPage::OnHidden() {
  ScannerPage::on_disappearing();
  set_is_scanning(false);
}

void BarcodeScanPage::HandleScanResult(const ObjectPtr&, const std::shared_ptr<scanner::ScanResult>& result) {
  if (!result) {
    return;
  }
  // The result lives only during the raise: the text is copied.
  platform::tasks::post_to_main([page = std::static_pointer_cast<BarcodeScanPage>(shared_from_this()),
                                 code = result->text()]() mutable {
    // The inner lambda captures by reference and so relies on being called before this closure
    // ends; show_code takes both values by value, which keeps them in its coroutine frame.
    platform::tasks::fire_and_forget([&] { return show_code(std::move(page), std::move(code)); },
                                     "showing a scanned barcode");
  });
}

PLATFORM_RTTI_REGISTER(BarcodeScanPage, "Varrowick.BarcodeScanPage", "Varrowick") {
  type.base<scanner::ScannerPage>()
      .constructor()
      .method("BuildLayout", &BarcodeScanPage::BuildLayout)
      .method("LoadLayoutAtRunTime", &BarcodeScanPage::LoadLayoutAtRunTime)
      .method("OnShown", &BarcodeScanPage::OnShown)
      .method("OnHidden", &BarcodeScanPage::OnHidden)
      .method("HandleScanResult", &BarcodeScanPage::HandleScanResult);
}

}  // namespace varrowick
