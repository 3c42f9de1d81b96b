// A reload of the item list page, as a pull on its list runs it: the shown collection hears of the fetched
// records in one reset, and the list that the shared list held before is let go on a worker thread, so
// freeing its records never holds up the main thread.

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/tasks/worker.h"
#include "platform/ui/core/event.h"
#include "tests/items/item_pages_fixture.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;
using testing::make_record;

// Holds every worker thread once blocked, until opened: work queued after the block waits for the
// opening (queued work starts in queueing order).
class HeldWorkers {
 public:
  void hold() {
    for (std::size_t i = 0; i < platform::tasks::worker_count(); ++i) {
      platform::tasks::post_to_worker([gate = gate_] {
        std::unique_lock lock(gate->mutex);
        gate->changed.wait(lock, [&] { return gate->open; });
      });
    }
  }
  void open() {
    {
      std::lock_guard lock(gate_->mutex);
      gate_->open = true;
    }
    gate_->changed.notify_all();
  }
  HeldWorkers() = default;
  HeldWorkers(const HeldWorkers&) = delete;
  HeldWorkers& operator=(const HeldWorkers&) = delete;
  ~HeldWorkers() { open(); }

 private:
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
  };
  std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

class ItemsReloadTest : public testing::ItemPagesFixture {};

platform::tasks::Task<ItemListPtr> answer_with(ItemListPtr list) {
  co_return list;
}

TEST_F(ItemsReloadTest, TheFetchedRecordsArriveInOneResetAndTheOldListGoesOnAWorker) {
  server_.set_items({make_record(1, "Hex bolt M6"), make_record(2, "Wing nut")});
  auto page = show_items_page();
  ASSERT_TRUE(run_until_loaded(*page));
  std::weak_ptr<const ItemList> old_list = ItemsViewModel::SharedItems();
  ASSERT_EQ(old_list.lock()->size(), 2u);

  server_.set_items({make_record(3, "Eye bolt"), make_record(4, "Lock nut"), make_record(5, "Rivet")});
  auto items = page->view_model()->Items();
  std::vector<ui::NotifyCollectionChangedAction> heard;
  HeldWorkers workers;
  ui::ScopedSubscription<ui::NotifyCollectionChangedEventArgs> listening(
      items->collection_changed,
      [&](platform::rtti::Object&, const ui::NotifyCollectionChangedEventArgs& args) {
        heard.push_back(args.action());
        // The fetched records are in; the load ends on this thread without another wait, so whatever it
        // hands to a worker from here on waits for the opening.
        if (items->count() == 3) {
          workers.hold();
        }
      });
  ASSERT_TRUE(screen_.pull_to_refresh(*page->ItemList));
  ASSERT_TRUE(run_until_loaded(*page));

  // The clear, then the three records at once.
  using Action = ui::NotifyCollectionChangedAction;
  EXPECT_EQ(heard, (std::vector<Action>{Action::Reset, Action::Reset}));
  ASSERT_EQ(page->ItemList->items().size(), 3u);
  EXPECT_EQ(items->at(2)->Title, "Rivet");
  EXPECT_EQ(ItemsViewModel::SharedItems()->size(), 3u);
  // The load is over and the old list is no longer shared, yet still alive: a worker lets it go.
  EXPECT_FALSE(old_list.expired());
  workers.open();
  EXPECT_TRUE(run_until([&] { return old_list.expired(); }));
}

// The searches look through the very list the fetch gave, shared, not a copy of it.
TEST_F(ItemsReloadTest, SharedItemsIsTheVeryListTheFetchGave) {
  server_.set_items({make_record(1, "Hex bolt M6")});
  auto page = show_items_page();
  ASSERT_TRUE(run_until_loaded(*page));
  auto given = std::make_shared<ItemList>(ItemList{make_record(7, "Hinge"), make_record(8, "Latch")});
  page->view_model()->set_item_source([given] { return answer_with(given); });
  ASSERT_TRUE(screen_.pull_to_refresh(*page->ItemList));
  ASSERT_TRUE(run_until_loaded(*page));
  EXPECT_EQ(page->ItemList->items().size(), 2u);
  EXPECT_EQ(ItemsViewModel::SharedItems(), given);
}

}  // namespace
}  // namespace varrowick
