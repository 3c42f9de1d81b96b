#include "items/viewmodels/item_detail_view_model.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/data/remote_data_service.h"
#include "items/viewmodels/time_stamp.h"
#include "platform/errors/errors.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"

namespace varrowick {

using platform::tasks::Task;

std::int32_t whole_quantity(double quantity) {
  if (std::isnan(quantity)) {
    return 0;
  }
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(std::trunc(quantity), kLowest, kHighest));
}

ItemDetailViewModel::ItemDetailViewModel(ItemRecordPtr record) {
  if (!record) {
    throw platform::ArgumentNullError("record");
  }
  SetTitle(record->Title.value_or(""));
  item_ = std::move(record);
  quantity_ = item_->Quantity.value_or(0.0);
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
  item_->ModifiedAt = current_time_stamp();
  ItemList records{item_};
  SetIsWorking(true);
  ShowProgress();
  std::string answer;
  try {
    answer = co_await process_remote_service().SubmitItemsAsync(std::move(records));
  } catch (...) {
    HideProgress();
    SetIsWorking(false);
    throw;
  }
  HideProgress();
  SetIsWorking(false);
  co_return answer;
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
