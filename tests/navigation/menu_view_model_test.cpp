// The side menu's view model: its three entries and its change notification, subscribed from many threads.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "navigation/navigation_texts.h"
#include "navigation/page_types.h"
#include "navigation/pages/static_pages.h"
#include "navigation/viewmodels/menu_view_model.h"
#include "tests/app/stand_in_pages.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;

TEST(MenuViewModelTest, ThreeEntriesInOrderWithTheirTitlesIconsAndPages) {
  testing::provide_stand_in_pages();
  MenuViewModel view_model;
  const auto& entries = *view_model.MenuEntries();
  ASSERT_EQ(entries.count(), 3);
  struct Expected {
    std::int32_t id;
    std::string_view title;
    std::string_view icon;
    const platform::rtti::Type* page;
  };
  // Two entries carry the id 1, so the id does not identify an entry; its position does.
  const Expected expected[] = {
      {0, kItemListText, kItemListIcon, find_page_type(kItemsPageTypeName)},
      {1, kScanMenuText, kScanIcon, find_page_type(kScanEntryPageTypeName)},
      {1, kStaticPageMenuText, kStaticPageIcon, &platform::rtti::type_of<StaticPage2>()},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(entries.at(i)->Id(), expected[i].id);
    EXPECT_EQ(entries.at(i)->Title(), expected[i].title);
    EXPECT_EQ(entries.at(i)->Icon(), expected[i].icon);
    // Without this, a name that finds no page type would match an entry whose target is also null.
    ASSERT_NE(expected[i].page, nullptr);
    EXPECT_EQ(entries.at(i)->TargetType(), expected[i].page);
  }
}

TEST(MenuViewModelTest, SubscriptionsFromManyThreadsAtOnceAreNeitherLostNorDoubled) {
  MenuViewModel view_model;
  constexpr int kThreads = 8;
  constexpr int kPerThread = 500;
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      // A handler is removed through the pointer it was added with, so each thread keeps its own.
      std::vector<ui::PropertyChangedHandlerPtr> mine;
      for (int i = 0; i < kPerThread; ++i) {
        mine.push_back(std::make_shared<const ui::PropertyChangedHandler>(
            [&](platform::rtti::Object&, const ui::PropertyChangedEventArgs& args) {
              if (args.property_name() == "MenuEntries") {
                ++calls;
              }
            }));
        view_model.add_property_changed(mine.back());
      }
      // Every other one leaves again while the other threads still subscribe.
      for (int i = 0; i < kPerThread; i += 2) {
        // The indices 0, 2, up to 498 leave, so 250 of a thread's 500 handlers stay.
        view_model.remove_property_changed(mine[static_cast<std::size_t>(i)]);
      }
    });
  }
  // Every thread must have finished before the notification, or the count would depend on timing.
  for (auto& thread : threads) {
    thread.join();
  }
  view_model.OnPropertyChanged("MenuEntries");
  // 8 * 500 / 2 = 2000. A lost subscription gives fewer calls, a doubled one or a failed removal
  // more.
  EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

}  // namespace
}  // namespace varrowick
