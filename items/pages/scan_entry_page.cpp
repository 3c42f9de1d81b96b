#include "items/pages/scan_entry_page.h"

#include <algorithm>

#include "items/pages/item_page_texts.h"
#include "items/pages/scan_page_texts.h"
#include "items/pages/submission_report.h"
#include "items/viewmodels/items_view_model.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"
#include "platform/tasks/main_loop.h"

namespace varrowick {

namespace ui = platform::ui;
namespace scanner = platform::scanner;
using platform::rtti::ObjectPtr;
using platform::tasks::Task;

ScanEntryPage::ScanEntryPage() {
  BuildLayout();
  view_model_ = std::make_shared<ScanEntryViewModel>();
  set_binding_context(view_model_);
}

void ScanEntryPage::OnActionClicked(const ObjectPtr&, const std::shared_ptr<ui::EventArgs>&) {
  platform::tasks::fire_and_forget([this] { return submit(); }, "submitting a scanned item");
}

Task<void> ScanEntryPage::submit() {
  // The page may leave the screen while the request runs; the alert still comes.
  auto keep_alive = weak_from_this().lock();
  // The first page of a stack (as the menu opens this page) has nothing to go back to and stays.
  if (co_await report_submission(*this, view_model_->ExecuteRequestAsync()) &&
      navigation().navigation_stack().size() > 1) {
    co_await navigation().pop_async();
  }
}

void ScanEntryPage::OnScanClicked(const ObjectPtr&, const std::shared_ptr<ui::TappedEventArgs>&) {
  platform::tasks::fire_and_forget([this] { return scan(); }, "opening the barcode scanner");
}

Task<void> ScanEntryPage::scan() {
  auto self = std::static_pointer_cast<ScanEntryPage>(shared_from_this());
  auto options = std::make_shared<scanner::ScanningOptions>();
  options->set_try_harder(true);
  options->set_auto_rotate(false);
  options->set_use_front_camera_if_available(true);
  auto scanner_page = std::make_shared<scanner::ScannerPage>(options, nullptr);
  scanner_page->set_default_overlay_top_text(std::string(kScanInstruction));
  scanner_page->set_default_overlay_bottom_text("");
  scanner_page->set_default_overlay_show_flash_button(true);
  co_await navigation().push_async(scanner_page);
  // Only now: a result the scanner read while the push ran reaches no one. The scanner page holds its
  // handler, so the handler holds the scanner page weakly; the scanner page lives while it raises.
  scanner_page->scan_result.subscribe(
      [self, weak_scanner = std::weak_ptr<scanner::ScannerPage>(scanner_page)](
          platform::rtti::Object&, const scanner::ScanResult& result) {
        if (auto raising = weak_scanner.lock()) {
          self->HandleScanResult(*raising, result);
        }
      });
}

void ScanEntryPage::HandleScanResult(scanner::ScannerPage& scanner_page, const scanner::ScanResult& result) {
  scanner_page.set_is_scanning(false);
  platform::tasks::post_to_main(
      [self = std::static_pointer_cast<ScanEntryPage>(shared_from_this()),
       scanner_page = std::static_pointer_cast<scanner::ScannerPage>(scanner_page.shared_from_this()),
       code = result.text()]() mutable {
        self->LookUpScannedItem(std::move(code), std::move(scanner_page));
      });
}

void ScanEntryPage::LookUpScannedItem(std::string code, std::shared_ptr<scanner::ScannerPage> scanner_page) {
  platform::tasks::fire_and_forget([&] { return look_up(std::move(code), std::move(scanner_page)); },
                                   "looking up a scanned barcode");
}

bool ScanEntryPage::MatchesScannedCode(const ItemRecord& record, const std::string& code) {
  return record.Barcode == code;
}

Task<void> ScanEntryPage::look_up(std::string code, std::shared_ptr<scanner::ScannerPage> scanner_page) {
  auto keep_alive = weak_from_this().lock();
  // The user may have left the scanner already (back) while the result was on its way; then there is
  // nothing to close, and popping would take this page away instead.
  auto stack = navigation().navigation_stack();
  if (!stack.empty() && stack.back() == scanner_page) {
    co_await navigation().pop_async();
  }
  ScannedCodeLabel->set_text(code);
  auto records = ItemsViewModel::SharedItems();
  auto found = std::find_if(records->begin(), records->end(), [&](const ItemRecordPtr& record) {
    return record && MatchesScannedCode(*record, code);
  });
  if (found == records->end()) {
    co_await display_alert(std::string(kSuccessAlertTitle), std::string(kItemNotFoundMessage),
                           std::string(kAlertButtonText));
    co_return;
  }
  const ItemRecordPtr& record = *found;
  view_model_->SetItem(record);
  view_model_->SetItemTitle(record->Title.value_or(""));
  view_model_->SetItemDetails(record->Details.value_or(""));
}

PLATFORM_RTTI_REGISTER(ScanEntryPage, "Varrowick.ScanEntryPage", "Varrowick") {
  type.base<ui::ContentPage>()
      .constructor()
      .property("ViewModel", &ScanEntryPage::ViewModel)
      .field("ScannedCodeLabel", &ScanEntryPage::ScannedCodeLabel)
      .method("BuildLayout", &ScanEntryPage::BuildLayout)
      .method("LoadLayoutAtRunTime", &ScanEntryPage::LoadLayoutAtRunTime)
      .method("OnActionClicked", &ScanEntryPage::OnActionClicked)
      .method("OnScanClicked", &ScanEntryPage::OnScanClicked);
}

}  // namespace varrowick
