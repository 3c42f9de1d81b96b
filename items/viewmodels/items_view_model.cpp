#include "items/viewmodels/items_view_model.h"

#include <utility>

#include "core/data/remote_data_service.h"
#include "platform/errors/errors.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"
#include "platform/tasks/worker.h"

namespace varrowick {
namespace {

using platform::tasks::Task;

// Written only by successful loads, read by the searches; all on the main thread.
std::shared_ptr<const ItemList>& shared_items() {
  static std::shared_ptr<const ItemList> items = std::make_shared<const ItemList>();
  return items;
}

// Lets go of a list that is no longer shared on a worker thread: when nothing else holds them, freeing a
// large list's records would hold up the main thread for many frames.
void release_on_worker(std::shared_ptr<const ItemList> list) {
  platform::tasks::post_to_worker([list = std::move(list)]() mutable { list.reset(); });
}

}  // namespace

ItemsViewModel::ItemsViewModel() {
  SetTitle(kTitle);
  SetItems(std::make_shared<ItemCollection>());
  load_command_ = std::make_shared<platform::ui::Command>(
      [this] { platform::tasks::start_detached(LoadItemsAsync(), "loading the item list"); });
  item_added_ = platform::ui::MessagingCenter::subscribe<platform::rtti::Object, ItemRecordPtr>(
      this, kItemAddedMessage, [this](platform::rtti::Object& sender, const ItemRecordPtr& record) {
        OnItemAddedMessage(sender, record);
      });
}

void ItemsViewModel::SetItems(std::shared_ptr<ItemCollection> value) {
  if (!value) {
    throw platform::ArgumentNullError(kItemsPropertyName);
  }
  SetProperty(items_, std::move(value), kItemsPropertyName);
}

std::shared_ptr<const ItemList> ItemsViewModel::SharedItems() {
  return shared_items();
}

Task<void> ItemsViewModel::LoadItemsAsync() {
  if (IsWorking()) {
    co_return;
  }
  // The page may go (a new list page from the menu) while the fetch runs.
  auto keep_alive = weak_from_this().lock();
  bool indicator_shown = false;
  try {
    Items()->clear();
    SetIsWorking(true);
    ShowProgress();
    indicator_shown = true;
    // Two awaits, not one over a conditional expression: built by GCC 12, `co_await (a ? b() : c())` here
    // called the empty source.
    ItemListPtr records;
    if (item_source_) {
      records = co_await item_source_();
    } else {
      records = co_await process_remote_service().FetchItemsAsync();
    }
    // The list on screen hears of all the records at once and shows the rows in view.
    Items()->add_range(*records);
    release_on_worker(std::exchange(shared_items(), std::move(records)));
    indicator_shown = false;
    HideProgress();
    SetIsWorking(false);
  } catch (...) {
    // A failed load only leaves the list empty: no message, and a pull or the next appearance retries.
  }
  SetIsWorking(false);
  if (indicator_shown) {
    HideProgress();
  }
}

void ItemsViewModel::OnItemAddedMessage(platform::rtti::Object&, const ItemRecordPtr& record) {
  if (!record) {
    return;
  }
  Items()->add(record);
  platform::tasks::start_detached(ItemStore()->AddItemAsync(record), "storing an added item");
}

PLATFORM_RTTI_REGISTER(ItemsViewModel, "Varrowick.ItemsViewModel", "Varrowick") {
  type.base<ViewModelBase>()
      .constructor()
      .property(ItemsViewModel::kItemsPropertyName, &ItemsViewModel::Items, &ItemsViewModel::SetItems)
      .property("LoadCommand", &ItemsViewModel::LoadCommand);
}

PLATFORM_UI_REGISTER_COLLECTION(ItemCollection, "Platform.Ui.ObservableCollection<Varrowick.ItemRecord>",
                                "Varrowick")

}  // namespace varrowick
