/*
 * Keeps item records in one in-memory list, searched from the front by Id. The work is done before
 * each method returns, so the tasks handed back are already finished; a null record gives a
 * faulted task instead of a throw.
 */
#include "core/data/in_memory_item_store.h"

#include "platform/rtti/builder.h"

#include <algorithm>
#include <stdexcept>

namespace varrowick {
namespace {

using platform::tasks::completed_task;
using platform::tasks::Task;

template <class T>
Task<T> rejected(const char* what) {
  return platform::tasks::faulted_task<T>(std::make_exception_ptr(std::invalid_argument(what)));
}

}  // namespace

// Gives the first match or end(). An empty id matches only a record whose Id is empty too.
ItemList::iterator InMemoryItemStore::find_by_id(std::optional<std::int32_t> id) {
  return std::find_if(items_->begin(), items_->end(),
                      [&](const ItemRecordPtr& item) { return item->Id == id; });
}

Task<bool> InMemoryItemStore::AddItemAsync(ItemRecordPtr item) {
  if (!item) {
    return rejected<bool>("no record to add");
  }
  items_->push_back(std::move(item));
  return completed_task(true);
}

Task<bool> InMemoryItemStore::UpdateItemAsync(ItemRecordPtr item) {
  if (!item) {
    return rejected<bool>("no record to update");
  }
  // An update replaces the whole record and moves it to the end: updating 2 in 1, 2, 3 leaves 1,
  // 3, 2. An unknown Id is simply added.
  if (auto found = find_by_id(item->Id); found != items_->end()) {
    items_->erase(found);
  }
  items_->push_back(std::move(item));
  return completed_task(true);
}

Task<bool> InMemoryItemStore::DeleteItemAsync(std::int32_t id) {
  if (auto found = find_by_id(id); found != items_->end()) {
    items_->erase(found);
  }
  return completed_task(true);
}

Task<ItemRecordPtr> InMemoryItemStore::GetItemAsync(std::int32_t id) {
  auto found = find_by_id(id);
  return completed_task(found != items_->end() ? *found : ItemRecordPtr());
}

Task<std::shared_ptr<const ItemList>> InMemoryItemStore::GetItemsAsync(bool /*forceRefresh*/) {
  // Shares the store's own list, so later adds and deletes show through the pointer.
  return completed_task(std::shared_ptr<const ItemList>(items_));
}

}  // namespace varrowick

namespace varrowick {

// The service locator finds stores by their interface.
PLATFORM_RTTI_REGISTER(IItemStore, "Varrowick.IItemStore", "Varrowick") {}
PLATFORM_RTTI_REGISTER(InMemoryItemStore, "Varrowick.InMemoryItemStore", "Varrowick") {
  type.implements<IItemStore>().constructor();
}

}  // namespace varrowick
