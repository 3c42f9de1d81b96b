/*
 * Counts and submits whichever item was last set, with has_usable_item guarding all three
 * operations. Counting completes before its method returns, while submission goes through
 * submit_record under the busy flag. Replacing the item leaves the quantity alone, so the count
 * continues on the next item.
 */
#include "items/viewmodels/scan_entry_view_model.h"

#include "items/viewmodels/item_detail_view_model.h"
#include "items/viewmodels/record_submission.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"

namespace varrowick {

using platform::tasks::Task;

ScanEntryViewModel::ScanEntryViewModel() {
  SetQuantity(0.0);
  increase_command_ = std::make_shared<platform::ui::Command>(
      [this] { platform::tasks::start_detached(IncreaseQuantityAsync(), "counting a scanned item up"); });
  decrease_command_ = std::make_shared<platform::ui::Command>(
      [this] { platform::tasks::start_detached(DecreaseQuantityAsync(), "counting a scanned item down"); });
}

bool ScanEntryViewModel::has_usable_item() const {
  // No item, an item without a ReferenceId and one whose ReferenceId is 0 all count as unusable.
  return item_ && item_->ReferenceId.value_or(0) != 0;
}

Task<void> ScanEntryViewModel::IncreaseQuantityAsync() {
  // Without a usable item the shown quantity stays put too. As the count carries over, an item set
  // when it stands at 3 gets 4 on its first step up.
  if (has_usable_item()) {
    SetQuantity(Quantity() + 1.0);
    item_->Quantity = Quantity();
  }
  return platform::tasks::completed_task();
}

Task<void> ScanEntryViewModel::DecreaseQuantityAsync() {
  if (Quantity() > 0.0 && has_usable_item()) {
    SetQuantity(Quantity() - 1.0);
    item_->WholeQuantity = whole_quantity(Quantity());
  }
  return platform::tasks::completed_task();
}

Task<std::optional<std::string>> ScanEntryViewModel::ExecuteRequestAsync() {
  // Both refusals give no text, which report_submission answers without an alert.
  if (IsWorking() || !has_usable_item()) {
    co_return std::nullopt;
  }
  // The page may be gone when the answer arrives.
  auto keep_alive = weak_from_this().lock();
  // The record pointer is passed by value, so an item set while the request runs does not change
  // which record is being submitted.
  co_return co_await submit_record(*this, item_);
}

PLATFORM_RTTI_REGISTER(ScanEntryViewModel, "Varrowick.ScanEntryViewModel", "Varrowick") {
  // Quantity is registered with a getter only, whereas Item, ItemTitle and ItemDetails can also be
  // written.
  type.base<ViewModelBase>()
      .constructor()
      .property("IncreaseCommand", &ScanEntryViewModel::IncreaseCommand)
      .property("DecreaseCommand", &ScanEntryViewModel::DecreaseCommand)
      .property("Item", &ScanEntryViewModel::Item, &ScanEntryViewModel::SetItem)
      .property(ScanEntryViewModel::kItemTitlePropertyName, &ScanEntryViewModel::ItemTitle,
                &ScanEntryViewModel::SetItemTitle)
      .property(ScanEntryViewModel::kItemDetailsPropertyName, &ScanEntryViewModel::ItemDetails,
                &ScanEntryViewModel::SetItemDetails)
      .property(ScanEntryViewModel::kQuantityPropertyName, &ScanEntryViewModel::Quantity);
}

}  // namespace varrowick
