#pragma once
// The item list's view model: the records the list shows, their load from the stock server, and the
// process-wide list of the last successfully loaded records that the searches look through.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/data/item_record.h"
#include "core/viewmodels/view_model_base.h"
#include "platform/tasks/task.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/collections/observable_collection.h"
#include "platform/ui/services/messaging_center.h"

namespace varrowick {

using ItemCollection = platform::ui::ObservableCollection<ItemRecord>;

class ItemsViewModel : public ViewModelBase {
  PLATFORM_RTTI_OBJECT(ItemsViewModel)
 public:
  // The notification name of Items; the list binds to it and the list page is titled with it.
  static constexpr const char* kItemsPropertyName = "Items";
  // The message hub's item-added message: sent by any object, with the new ItemRecordPtr.
  static constexpr const char* kItemAddedMessage = "ItemAdded";
  static constexpr const char* kTitle = "Stock";

  ItemsViewModel();

  // The records the list shows; never null. Replacing the collection notifies.
  const std::shared_ptr<ItemCollection>& Items() const { return items_; }
  void SetItems(std::shared_ptr<ItemCollection> value);

  // Runs LoadItemsAsync without waiting for it; always executable.
  const std::shared_ptr<platform::ui::Command>& LoadCommand() const { return load_command_; }

  // The records of the last successful load: the very list the service gave, shared, never edited and
  // never null (an empty list until the first successful load). Main thread only.
  static std::shared_ptr<const ItemList> SharedItems();

  // Clears the list and fills it with the server's records, which the list hears of in one reset. Returns
  // at once while a load runs. Never fails: a failed load leaves the list as far as it got (empty) and
  // keeps SharedItems. The list that SharedItems held before is let go on a worker thread.
  platform::tasks::Task<void> LoadItemsAsync();

  // An item-added message: the record joins the shown list (not SharedItems) and the item store.
  void OnItemAddedMessage(platform::rtti::Object& sender, const ItemRecordPtr& record);

  // Where LoadItemsAsync fetches the records: the process's remote service, unless a test gives a source
  // of its own (a null source puts the service back).
  using ItemSource = std::function<platform::tasks::Task<ItemListPtr>()>;
  void set_item_source(ItemSource source) { item_source_ = std::move(source); }

 private:
  std::shared_ptr<ItemCollection> items_;
  std::shared_ptr<platform::ui::Command> load_command_;
  platform::ui::MessageSubscription item_added_;
  ItemSource item_source_;
};

}  // namespace varrowick
