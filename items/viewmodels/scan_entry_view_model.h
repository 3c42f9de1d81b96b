#pragma once
// The scan entry page's view model: the item the last barcode scan found, its title and details for
// display, a quantity counted up and down in steps of one (carried over from item to item), and the
// submission of the found item. Nothing works until a scan found an item with a reference id.

#include <memory>
#include <optional>
#include <string>

#include "core/data/item_record.h"
#include "core/viewmodels/view_model_base.h"
#include "platform/tasks/task.h"
#include "platform/ui/binding/command.h"

namespace varrowick {

class ScanEntryViewModel : public ViewModelBase {
  PLATFORM_RTTI_OBJECT(ScanEntryViewModel)
 public:
  // Notification names; the page binds to the same texts (Quantity and the commands are named as on the
  // item detail view model).
  static constexpr const char* kItemTitlePropertyName = "ItemTitle";
  static constexpr const char* kItemDetailsPropertyName = "ItemDetails";
  static constexpr const char* kQuantityPropertyName = "Quantity";

  ScanEntryViewModel();

  // Each runs its operation without waiting; always executable.
  const std::shared_ptr<platform::ui::Command>& IncreaseCommand() const { return increase_command_; }
  const std::shared_ptr<platform::ui::Command>& DecreaseCommand() const { return decrease_command_; }

  // The record the last successful look-up found; none before. Setting it notifies nothing.
  const ItemRecordPtr& Item() const { return item_; }
  void SetItem(ItemRecordPtr value) { item_ = std::move(value); }
  const std::string& ItemTitle() const { return item_title_; }
  void SetItemTitle(std::string value) { SetProperty(item_title_, std::move(value), kItemTitlePropertyName); }
  const std::string& ItemDetails() const { return item_details_; }
  void SetItemDetails(std::string value) {
    SetProperty(item_details_, std::move(value), kItemDetailsPropertyName);
  }
  double Quantity() const { return quantity_; }

  // With a usable item: one up, and the item's Quantity takes the new value. No upper bound.
  platform::tasks::Task<void> IncreaseQuantityAsync();
  // While above 0 and with a usable item: one down, and the item's WholeQuantity takes the new value
  // truncated toward zero.
  platform::tasks::Task<void> DecreaseQuantityAsync();
  // With a usable item and no submission running: stamps ModifiedAt and submits the item; the service's
  // answer text. None otherwise, and nothing is sent. A failed request fails the task (the indicator
  // hidden and the busy flag cleared first).
  platform::tasks::Task<std::optional<std::string>> ExecuteRequestAsync();

 private:
  // A usable item: one whose ReferenceId is present and not 0.
  bool has_usable_item() const;
  void SetQuantity(double value) { SetProperty(quantity_, value, kQuantityPropertyName); }

  std::shared_ptr<platform::ui::Command> increase_command_;
  std::shared_ptr<platform::ui::Command> decrease_command_;
  ItemRecordPtr item_;
  std::string item_title_;
  std::string item_details_;
  double quantity_ = 0.0;
};

}  // namespace varrowick
