/*
 * Counts one record's quantity up and down and submits the record. The commands start the counting
 * methods, which finish their work before they return an already completed task. Submission runs
 * through submit_record, whose busy flag turns away a second submission but does not block
 * counting.
 */
#include "items/viewmodels/item_detail_view_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "items/viewmodels/record_submission.h"
#include "platform/errors/errors.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"

namespace varrowick {

using platform::tasks::Task;

std::int32_t whole_quantity(double quantity) {
  // NaN would pass through trunc and clamp unchanged, and converting it to an integer is undefined
  // behaviour.
  if (std::isnan(quantity)) {
    return 0;
  }
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  // Clamping comes before the cast because an out-of-range conversion is undefined too. For
  // example, -2.7 gives -2 and 3e9 gives 2147483647.
  return static_cast<std::int32_t>(std::clamp(std::trunc(quantity), kLowest, kHighest));
}

ItemDetailViewModel::ItemDetailViewModel(ItemRecordPtr record) {
  if (!record) {
    throw platform::ArgumentNullError("record");
  }
  // The title is read before the move on the next line empties the pointer.
  SetTitle(record->Title.value_or(""));
  item_ = std::move(record);
  quantity_ = item_->Quantity.value_or(0.0);
  // Both commands capture a bare this, so they must not be executed after the view model is gone.
  increase_command_ = std::make_shared<platform::ui::Command>(
      [this] { platform::tasks::start_detached(IncreaseQuantityAsync(), "counting an item up"); });
  decrease_command_ = std::make_shared<platform::ui::Command>(
      [this] { platform::tasks::start_detached(DecreaseQuantityAsync(), "counting an item down"); });
}

Task<void> ItemDetailViewModel::IncreaseQuantityAsync() {
  SetQuantity(Quantity() + 1.0);
  item_->Quantity = Quantity();
  return platform::tasks::completed_task();
}

Task<void> ItemDetailViewModel::DecreaseQuantityAsync() {
  // At 0 the step is skipped entirely, so neither the shown quantity nor the record is touched.
  if (Quantity() > 0.0) {
    SetQuantity(Quantity() - 1.0);
    item_->WholeQuantity = whole_quantity(Quantity());
  }
  return platform::tasks::completed_task();
}

Task<std::optional<std::string>> ItemDetailViewModel::ExecuteRequestAsync() {
  if (IsWorking()) {
    co_return std::nullopt;
  }
  // The page may be gone when the answer arrives.
  auto keep_alive = weak_from_this().lock();
  // submit_record sets the busy flag before it waits for the service, so a second call during the
  // request stops at the check above.
  co_return co_await submit_record(*this, item_);
}

PLATFORM_RTTI_REGISTER(ItemDetailViewModel, "Varrowick.ItemDetailViewModel", "Varrowick") {
  type.base<ViewModelBase>()
      .constructor_with<ItemRecordPtr>()
      .property("IncreaseCommand", &ItemDetailViewModel::IncreaseCommand)
      .property("DecreaseCommand", &ItemDetailViewModel::DecreaseCommand)
      .property("Item", &ItemDetailViewModel::Item)
      .property(ItemDetailViewModel::kQuantityPropertyName, &ItemDetailViewModel::Quantity);
}

}  // namespace varrowick
