/*
 * Checks the in-memory item store through its task-based methods, whose results are taken without
 * a loop because the tasks are already finished. The store keeps one list in insertion order,
 * allows repeated and absent ids, and works on the first match. An update removes that match and
 * appends the new record, so it changes the order.
 */
#include "core/data/in_memory_item_store.h"

#include <gtest/gtest.h>

namespace varrowick {
namespace {

ItemRecordPtr Item(std::optional<std::int32_t> id, std::string title) {
  auto item = std::make_shared<ItemRecord>();
  item->Id = id;
  item->Title = std::move(title);
  return item;
}

// The store answers with finished tasks: every result can be taken at once.
template <class T>
T now(platform::tasks::Task<T> task) {
  EXPECT_TRUE(task.is_completed());
  return task.get();
}

std::vector<std::string> titles(InMemoryItemStore& store) {
  std::vector<std::string> titles;
  // Relies on the store keeping the list alive: the pointer returned by now() is a temporary and
  // need not last through the loop. Each record must have a title, as it is dereferenced
  // unchecked.
  for (const auto& item : *now(store.GetItemsAsync())) {
    titles.push_back(*item->Title);
  }
  return titles;
}

TEST(InMemoryItemStoreTest, AddKeepsInsertionOrderDuplicatesAndTheRecordsThemselves) {
  InMemoryItemStore store;
  auto all = now(store.GetItemsAsync());
  EXPECT_TRUE(all->empty());
  auto first = Item(1, "a");
  EXPECT_TRUE(now(store.AddItemAsync(first)));
  EXPECT_TRUE(now(store.AddItemAsync(Item(1, "b"))));
  EXPECT_TRUE(now(store.AddItemAsync(Item(std::nullopt, "c"))));

  EXPECT_EQ(titles(store), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(all->size(), 3u) << "the list given earlier is the stored list itself";
  EXPECT_EQ(now(store.GetItemAsync(1)), first);
}

TEST(InMemoryItemStoreTest, UpdateReplacesTheFirstMatchAndMovesItToTheEnd) {
  InMemoryItemStore store;
  for (const auto& item :
       {Item(1, "a"), Item(2, "b"), Item(1, "c"), Item(std::nullopt, "d"), Item(std::nullopt, "e")}) {
    (void)now(store.AddItemAsync(item));
  }
  // Only "a", the first record with id 1, goes; "c" with the same id stays, and "a2" lands at the
  // end.
  EXPECT_TRUE(now(store.UpdateItemAsync(Item(1, "a2"))));
  EXPECT_EQ(titles(store), (std::vector<std::string>{"b", "c", "d", "e", "a2"}));

  EXPECT_TRUE(now(store.UpdateItemAsync(Item(std::nullopt, "d2"))));  // absent ids match each other
  EXPECT_EQ(titles(store), (std::vector<std::string>{"b", "c", "e", "a2", "d2"}));

  EXPECT_TRUE(now(store.UpdateItemAsync(Item(9, "new"))));  // unknown id: an add
  EXPECT_EQ(titles(store), (std::vector<std::string>{"b", "c", "e", "a2", "d2", "new"}));
}

TEST(InMemoryItemStoreTest, DeleteAndGetFindOnlyPresentIds) {
  InMemoryItemStore store;
  for (const auto& item :
       {Item(std::nullopt, "none"), Item(0, "zero"), Item(5, "five"), Item(5, "five again")}) {
    (void)now(store.AddItemAsync(item));
  }
  EXPECT_EQ(now(store.GetItemAsync(7)), nullptr);
  // Deleting an unknown id still reports success and leaves the four records in place.
  EXPECT_TRUE(now(store.DeleteItemAsync(7)));
  EXPECT_EQ(titles(store).size(), 4u);

  EXPECT_EQ(*now(store.GetItemAsync(0))->Title, "zero");  // 0 is a present id, not an absent one
  // Removes one record per call, so the second with id 5 remains.
  EXPECT_TRUE(now(store.DeleteItemAsync(5)));
  EXPECT_EQ(titles(store), (std::vector<std::string>{"none", "zero", "five again"}));
}

TEST(InMemoryItemStoreTest, NoRecordIsRefusedWithoutTouchingTheList) {
  InMemoryItemStore store;
  // The refusal arrives as a failed task, not as an exception thrown by the call itself.
  EXPECT_TRUE(store.AddItemAsync(nullptr).is_faulted());
  EXPECT_TRUE(store.UpdateItemAsync(nullptr).is_faulted());
  EXPECT_TRUE(now(store.GetItemsAsync())->empty());
}

}  // namespace
}  // namespace varrowick
