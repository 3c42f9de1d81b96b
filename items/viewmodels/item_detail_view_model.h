#pragma once
// One item's view model: its title, the quantity the user counts up or down in steps of one (written into
// the shared record), and the submission of the record to the stock server.

#include <memory>
#include <optional>
#include <string>

#include "core/data/item_record.h"
#include "core/viewmodels/view_model_base.h"
#include "platform/tasks/task.h"
#include "platform/ui/binding/command.h"

namespace varrowick {

class ItemDetailViewModel : public ViewModelBase {
  PLATFORM_RTTI_OBJECT(ItemDetailViewModel)
 public:
  static constexpr const char* kQuantityPropertyName = "Quantity";

  // Edits `record` itself (ArgumentNullError for none). The quantity starts at the record's, 0 without.
  explicit ItemDetailViewModel(ItemRecordPtr record);

  // Each runs its operation without waiting; always executable.
  const std::shared_ptr<platform::ui::Command>& IncreaseCommand() const { return increase_command_; }
  const std::shared_ptr<platform::ui::Command>& DecreaseCommand() const { return decrease_command_; }
  const ItemRecordPtr& Item() const { return item_; }
  double Quantity() const { return quantity_; }

  // One up; the record's Quantity takes the new value. No upper bound.
  platform::tasks::Task<void> IncreaseQuantityAsync();
  // One down while above 0; the record's WholeQuantity takes the new value truncated toward zero.
  platform::tasks::Task<void> DecreaseQuantityAsync();
  // Stamps ModifiedAt and submits the record: the service's answer text, or none while a submission
  // runs. A failed request fails the task (the indicator hidden and the busy flag cleared first).
  platform::tasks::Task<std::optional<std::string>> ExecuteRequestAsync();

 private:
  void SetQuantity(double value) { SetProperty(quantity_, value, kQuantityPropertyName); }

  std::shared_ptr<platform::ui::Command> increase_command_;
  std::shared_ptr<platform::ui::Command> decrease_command_;
  ItemRecordPtr item_;
  double quantity_ = 0.0;
};

// `quantity` as a 32-bit whole number, truncated toward zero; beyond the range it stops at the nearest
// end (NaN gives 0).
std::int32_t whole_quantity(double quantity);

}  // namespace varrowick
