#pragma once
// An item store over a list in memory that starts empty and is lost with the store. Every operation is
// finished when it returns. For the main thread only.

#include "core/data/i_item_store.h"
#include "platform/rtti/rtti.h"

namespace varrowick {

class InMemoryItemStore : public platform::rtti::Object, public IItemStore {
  PLATFORM_RTTI_OBJECT(InMemoryItemStore)

 public:
  // Appends the record; duplicates and records without Id are kept too.
  platform::tasks::Task<bool> AddItemAsync(ItemRecordPtr item) override;
  // Removes the first record with the same Id (two absent Ids match), then appends the given one.
  platform::tasks::Task<bool> UpdateItemAsync(ItemRecordPtr item) override;
  // Removes the first record with this Id, if any; true either way.
  platform::tasks::Task<bool> DeleteItemAsync(std::int32_t id) override;
  platform::tasks::Task<ItemRecordPtr> GetItemAsync(std::int32_t id) override;
  // The stored list itself, in insertion order; later changes show through it.
  platform::tasks::Task<std::shared_ptr<const ItemList>> GetItemsAsync(bool force_refresh = false) override;

 private:
  ItemList::iterator find_by_id(std::optional<std::int32_t> id);

  std::shared_ptr<ItemList> items_ = std::make_shared<ItemList>();
};

}  // namespace varrowick
