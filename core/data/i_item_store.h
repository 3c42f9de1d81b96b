#pragma once
// A local store of item records, matched by their Id. Every operation gives a task.

#include <cstdint>
#include <memory>

#include "core/data/item_record.h"
#include "platform/tasks/task.h"

namespace varrowick {

class IItemStore {
 public:
  virtual ~IItemStore() = default;

  virtual platform::tasks::Task<bool> AddItemAsync(ItemRecordPtr item) = 0;
  virtual platform::tasks::Task<bool> UpdateItemAsync(ItemRecordPtr item) = 0;
  virtual platform::tasks::Task<bool> DeleteItemAsync(std::int32_t id) = 0;
  // Null when no record has the id.
  virtual platform::tasks::Task<ItemRecordPtr> GetItemAsync(std::int32_t id) = 0;
  virtual platform::tasks::Task<std::shared_ptr<const ItemList>> GetItemsAsync(
      bool force_refresh = false) = 0;
};

}  // namespace varrowick
