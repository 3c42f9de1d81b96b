// The item list page against a stock server on a loopback port, driven through the headless screen:
// the first load, pull-to-refresh, a failed load, the search filter and its reset, opening an item, the
// context action and the item-added message.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/i_item_store.h"
#include "items/pages/item_detail_page.h"
#include "items/pages/item_page_texts.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/ui/services/dependency_service.h"
#include "platform/ui/services/messaging_center.h"
#include "tests/items/item_pages_fixture.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;
using testing::make_record;

// A record without a title is listed as "(none)", so it still takes a place in the comparison.
std::vector<std::string> titles_of(const ItemCollection& items) {
  std::vector<std::string> titles;
  for (const auto& record : items.to_vector()) {
    titles.push_back(record->Title.value_or("(none)"));
  }
  return titles;
}

class ItemsPageTest : public testing::ItemPagesFixture {
 protected:
  // A page on screen that has loaded `records`.
  std::shared_ptr<ItemsPage> loaded_page(ItemList records) {
    server_.set_items(std::move(records));
    auto page = show_items_page();
    // An EXPECT, because the ASSERT macros work only in functions that return void. A load that
    // does not end is reported here and the test goes on.
    EXPECT_TRUE(run_until_loaded(*page));
    return page;
  }
  // Reads the view model's collection and not the cells, so rows outside the view count too.
  std::vector<std::string> shown_titles(const ItemsPage& page) {
    return titles_of(*page.view_model()->Items());
  }
  static platform::dialogs::DialogService& dialogs() { return platform::dialogs::DialogService::instance(); }
};

TEST_F(ItemsPageTest, TheFirstAppearanceLoadsAndListsTheRecords) {
  server_.set_items({make_record(1, "Hex bolt M6", 3.0, "Stainless"), make_record(2, "Wing nut"),
                     make_record(3, std::nullopt, 0.5)});
  // Held before the page appears; otherwise the answer could arrive before the busy state is
  // checked.
  server_.hold_answers();
  auto page = show_items_page();
  // The load runs: busy, indicator up, the list refreshing.
  EXPECT_TRUE(page->view_model()->IsWorking());
  EXPECT_TRUE(screen_.loading_shown());
  EXPECT_TRUE(page->ItemList->is_refreshing());
  server_.release_answers();

  ASSERT_TRUE(run_until_loaded(*page));
  EXPECT_FALSE(screen_.loading_shown());
  EXPECT_FALSE(page->ItemList->is_refreshing());
  // The counts catch an indicator that was shown or hidden twice, which its final state would not
  // reveal.
  EXPECT_EQ(dialogs().show_count(), 1u);
  EXPECT_EQ(dialogs().hide_count(), 1u);
  EXPECT_EQ(server_.list_requests(), 1u);

  ASSERT_EQ(page->ItemList->items().size(), 3u);
  using Texts = std::vector<std::string>;
  // Label order within a cell: title, details, counted line, bare quantity, unit. The quantity 3.0
  // is written as "3".
  EXPECT_EQ(testing::label_texts(*page->ItemList->cell_for_row(0)),
            (Texts{"Hex bolt M6", "Details: Stainless", "Counted: 3", "3", "qty"}));
  // Missing details fall back to the default text, while a missing quantity leaves its places
  // blank instead of showing 0.
  EXPECT_EQ(testing::label_texts(*page->ItemList->cell_for_row(1)),
            (Texts{"Wing nut", "Details: " + std::string(ItemRecord::kDefaultDetailsText), "Counted: ", "",
                   "qty"}));
  // Index 2 is the counted line; a fraction is kept as it is.
  EXPECT_EQ(testing::label_texts(*page->ItemList->cell_for_row(2))[2], "Counted: 0.5");

  // The shown collection is a list of its own that holds the very records of the shared list.
  auto shared = ItemsViewModel::SharedItems();
  ASSERT_EQ(shared->size(), 3u);
  for (std::int32_t i = 0; i < 3; ++i) {
    // Compares the pointers, so a copied record with equal contents would fail.
    EXPECT_EQ(page->view_model()->Items()->at(i), (*shared)[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(page->title(), ItemsViewModel::kItemsPropertyName);
  EXPECT_EQ(page->view_model()->Title(), ItemsViewModel::kTitle);
}

TEST_F(ItemsPageTest, PullToRefreshReloadsAndALoadWhileOneRunsStartsNoOther) {
  auto page = loaded_page({make_record(1, "Hex bolt M6"), make_record(2, "Wing nut")});
  // Holding the old list also keeps its address from being used again, so the inequality below
  // proves that the reload put another list in place.
  auto first_shared = ItemsViewModel::SharedItems();

  server_.set_items({make_record(7, "Eye bolt")});
  server_.hold_answers();
  ASSERT_TRUE(screen_.pull_to_refresh(*page->ItemList));
  // Request 1 was the first load's. Waiting for the second makes sure that the reload is under way
  // before another one is tried.
  ASSERT_TRUE(server_.wait_for_requests(testing::list_path(), 2));
  // While it runs: pulling again does nothing, and running the command again returns at once.
  EXPECT_FALSE(screen_.pull_to_refresh(*page->ItemList));
  page->view_model()->LoadCommand()->execute({});
  // Lets a wrongly started load get as far as its request before the counts are read.
  screen_.settle();
  EXPECT_EQ(server_.list_requests(), 2u);
  // One for the first load and one for the pull; the refused attempts add none.
  EXPECT_EQ(dialogs().show_count(), 2u);

  server_.release_answers();
  ASSERT_TRUE(run_until_loaded(*page));
  EXPECT_EQ(shown_titles(*page), std::vector<std::string>{"Eye bolt"});
  EXPECT_FALSE(page->ItemList->is_refreshing());
  EXPECT_NE(ItemsViewModel::SharedItems(), first_shared);
  EXPECT_EQ(dialogs().hide_count(), 2u);
  EXPECT_FALSE(screen_.loading_shown());
}

TEST_F(ItemsPageTest, AFailedLoadLeavesTheListEmptyThePageUsableAndTheIndicatorHiddenOnce) {
  auto page = loaded_page({make_record(1, "Hex bolt M6"), make_record(2, "Wing nut")});
  auto shared = ItemsViewModel::SharedItems();

  server_.set_list_fails(true);
  ASSERT_TRUE(screen_.pull_to_refresh(*page->ItemList));
  ASSERT_TRUE(run_until_loaded(*page));
  // A reload clears the shown collection before the fetched records arrive, so a failure leaves it
  // empty.
  EXPECT_TRUE(page->view_model()->Items()->empty());
  // Only a successful load replaces the shared list, which is why the search below still finds
  // "Wing nut".
  EXPECT_EQ(ItemsViewModel::SharedItems(), shared);
  EXPECT_FALSE(page->ItemList->is_refreshing());
  EXPECT_FALSE(screen_.loading_shown());
  EXPECT_EQ(dialogs().show_count(), 2u);
  EXPECT_EQ(dialogs().hide_count(), 2u);
  // The failure is not announced to the user by an alert.
  EXPECT_FALSE(screen_.alert());

  // Still usable: the search looks through the last loaded records, and a pull tries again.
  ASSERT_TRUE(screen_.type(*page->ItemSearch, "nut"));
  EXPECT_EQ(shown_titles(*page), std::vector<std::string>{"Wing nut"});
  server_.set_list_fails(false);
  ASSERT_TRUE(screen_.pull_to_refresh(*page->ItemList));
  ASSERT_TRUE(run_until_loaded(*page));
  EXPECT_EQ(shown_titles(*page), (std::vector<std::string>{"Hex bolt M6", "Wing nut"}));
}

TEST_F(ItemsPageTest, TheSearchMatchesTitlesIgnoringCaseAndTheResetShowsEveryRecord) {
  auto page = loaded_page({make_record(1, "Hex BOLT M6"), make_record(2, std::nullopt),
                           make_record(3, "Wing nut"), make_record(4, "Carriage bolt"),
                           make_record(5, "Two  spaces"), make_record(6, "CRÈME Brûlée")});
  struct Case {
    std::string query;
    std::vector<std::string> titles;
  };
  const Case cases[] = {
      {"bolt", {"Hex BOLT M6", "Carriage bolt"}},
      {"BoLt M", {"Hex BOLT M6"}},
      {"crème", {"CRÈME Brûlée"}},
      {"BRÛL", {"CRÈME Brûlée"}},
      {"  ", {"Two  spaces"}},  // blanks are a search text too
      {" ", {"Hex BOLT M6", "Wing nut", "Carriage bolt", "Two  spaces", "CRÈME Brûlée"}},
      {"washer", {}},
  };
  // The queries run one after another on the same page, so each must search all the loaded records
  // and not the previous result: after "BoLt M" leaves one row, "crème" still finds a record that
  // was filtered out.
  for (const auto& c : cases) {
    ASSERT_TRUE(screen_.type(*page->ItemSearch, c.query));
    EXPECT_EQ(shown_titles(*page), c.titles) << '"' << c.query << '"';
    // The list view's rows have to follow the collection after each filter.
    EXPECT_EQ(page->ItemList->items().size(), c.titles.size());
  }
  // Emptying the text leaves the list as it is until the search bar is left.
  ASSERT_TRUE(screen_.type(*page->ItemSearch, ""));
  // Still empty because "washer", the last query, matched nothing.
  EXPECT_TRUE(page->view_model()->Items()->empty());
  ASSERT_TRUE(screen_.leave(*page->ItemSearch));
  // All six, including the record without a title, which none of the queries found.
  EXPECT_EQ(page->view_model()->Items()->count(), 6);
  // Leaving it with a text keeps the filter.
  ASSERT_TRUE(screen_.type(*page->ItemSearch, "nut"));
  ASSERT_TRUE(screen_.leave(*page->ItemSearch));
  EXPECT_EQ(shown_titles(*page), std::vector<std::string>{"Wing nut"});
  // The one request is the first load's: filtering and resetting work on records already in
  // memory.
  EXPECT_EQ(server_.list_requests(), 1u);
}

TEST_F(ItemsPageTest, AFilterThatMatchesNothingLeavesTheListEmptyAndTheNextAppearanceLoads) {
  auto page = loaded_page({make_record(1, "Hex bolt M6"), make_record(2, "Wing nut")});
  ASSERT_TRUE(screen_.type(*page->ItemSearch, "washer"));
  // The empty list is the condition for the load on return. A list that still holds rows is not
  // loaded again, as the test of the tap shows.
  EXPECT_TRUE(page->view_model()->Items()->empty());

  // Away and back: the empty list loads again and shows every record under the old search text.
  auto other = std::make_shared<ui::ContentPage>();
  auto push = page->navigation().push_async(other);
  // The other page must be fully in place before going back, or the list page would not appear
  // anew.
  ASSERT_TRUE(run_until([&] { return push.is_completed(); }));
  ASSERT_TRUE(screen_.go_back());
  ASSERT_TRUE(run_until([&] { return shown_page() == page.get(); }));
  ASSERT_TRUE(run_until_loaded(*page));
  EXPECT_EQ(server_.list_requests(), 2u);
  EXPECT_EQ(shown_titles(*page), (std::vector<std::string>{"Hex bolt M6", "Wing nut"}));
  EXPECT_EQ(page->ItemSearch->text(), "washer");
}

TEST_F(ItemsPageTest, ASearchBeforeTheFirstSuccessfulLoadFindsNothing) {
  if (!ItemsViewModel::SharedItems()->empty()) {
    // Earlier tests of this process loaded records: an empty load gives the same starting point.
    loaded_page({});
  }
  ASSERT_TRUE(ItemsViewModel::SharedItems()->empty());
  server_.set_items({make_record(1, "Hex bolt M6")});
  // The server has a matching record but refuses to list it, so an empty result below comes from
  // the missing load and not from the query.
  server_.set_list_fails(true);
  auto page = show_items_page();
  ASSERT_TRUE(run_until_loaded(*page));
  ASSERT_TRUE(screen_.type(*page->ItemSearch, "bolt"));
  EXPECT_TRUE(page->view_model()->Items()->empty());
  ASSERT_TRUE(screen_.type(*page->ItemSearch, ""));
  ASSERT_TRUE(screen_.leave(*page->ItemSearch));
  // The reset has nothing to show either, since it takes its records from the shared list, which
  // is still empty.
  EXPECT_TRUE(page->view_model()->Items()->empty());
}

TEST_F(ItemsPageTest, ATapOpensTheRecordsDetailPageOnceAndClearsTheSelection) {
  std::vector<platform::rtti::Value> selections;
  auto page = loaded_page({make_record(1, "Hex bolt M6", 2.0), make_record(2, "Wing nut", 5.0)});
  (void)page->ItemList->item_selected.subscribe(
      [&](platform::rtti::Object&, const ui::SelectedItemChangedEventArgs& args) {
        selections.push_back(args.selected_item());
      });

  ASSERT_TRUE(screen_.select_row(*page->ItemList, 1));
  ASSERT_TRUE(run_until([&] { return dynamic_cast<ItemDetailPage*>(shown_page()) != nullptr; }));
  auto* detail = dynamic_cast<ItemDetailPage*>(shown_page());
  // The detail page works on the list's own record, not on a copy.
  EXPECT_EQ(detail->ViewModel()->Item(), page->view_model()->Items()->at(1));
  EXPECT_EQ(detail->title(), "Wing nut");
  // The list and one detail page. Clearing the selection raises the event again, and a handler
  // that did not ignore the empty selection would push a third page.
  EXPECT_EQ(page->navigation().navigation_stack().size(), 2u);
  EXPECT_FALSE(page->ItemList->selected_item());
  // The tap's selection, and the clearing's (raised while the tap's is being handled).
  ASSERT_EQ(selections.size(), 2u);
  // Only the number of empty selections is checked, not their place: the clearing is raised inside
  // the tap's handling, so this subscriber may hear it first.
  EXPECT_EQ(std::count_if(selections.begin(), selections.end(), [](const auto& item) { return !item; }), 1);

  // Back on the list, which does not load again.
  ASSERT_TRUE(screen_.go_back());
  ASSERT_TRUE(run_until([&] { return shown_page() == page.get(); }));
  // Gives an unwanted reload the time to reach the server before the requests are counted.
  screen_.settle();
  EXPECT_EQ(server_.list_requests(), 1u);
  EXPECT_EQ(page->view_model()->Items()->count(), 2);
}

TEST_F(ItemsPageTest, TheContextActionShowsItsAlertAndChangesNothingElse) {
  auto page = loaded_page({make_record(1, "Hex bolt M6"), make_record(2, "Wing nut")});
  auto items = page->view_model()->Items();
  ASSERT_TRUE(screen_.choose_context_action(*page->ItemList, 1, kInfoActionText));
  screen_.settle();
  auto alert = screen_.alert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, kInfoAlertTitle);
  EXPECT_EQ(alert->message, kInfoAlertMessage);
  EXPECT_EQ(alert->cancel, kAlertButtonText);
  EXPECT_TRUE(screen_.answer_alert());
  screen_.settle();
  EXPECT_EQ(shown_page(), page.get());
  // The same collection as before the action, so neither a reload nor a filter has put another in
  // its place.
  EXPECT_EQ(page->view_model()->Items(), items);
  EXPECT_EQ(items->count(), 2);
  // Choosing a row's context action must not count as selecting the row, which would open its
  // detail page.
  EXPECT_FALSE(page->ItemList->selected_item());
}

TEST_F(ItemsPageTest, AnAddedItemJoinsTheShownListAndTheStoreButNotTheSearch) {
  auto page = loaded_page({make_record(1, "Hex bolt M6")});
  auto added = make_record(40, "Added washer");
  // A page with no tie to the list serves as sender: the list reacts to the message, whoever sends
  // it.
  auto sender = std::make_shared<ui::ContentPage>();
  ui::MessagingCenter::send<platform::rtti::Object, ItemRecordPtr>(*sender, ItemsViewModel::kItemAddedMessage,
                                                                   added);
  // Read without running the main loop in between, so the message has to be handled within send
  // itself.
  EXPECT_EQ(page->view_model()->Items()->at(1), added);
  auto store = ui::DependencyService::get<IItemStore>();
  ASSERT_TRUE(store);
  EXPECT_EQ(loop_.run_until_complete(store->GetItemAsync(40)), added);

  ASSERT_TRUE(screen_.type(*page->ItemSearch, "washer"));
  // "Added washer" would match, but the search looks through the shared list, which the message
  // leaves alone.
  EXPECT_TRUE(page->view_model()->Items()->empty());
  // The next load shows the server's records only.
  ASSERT_TRUE(screen_.pull_to_refresh(*page->ItemList));
  ASSERT_TRUE(run_until_loaded(*page));
  EXPECT_EQ(shown_titles(*page), std::vector<std::string>{"Hex bolt M6"});
}

TEST_F(ItemsPageTest, TenThousandRecordsScrolledTopToBottomShowEachOnceInOrderWithItsTexts) {
  ItemList records;
  for (std::int32_t i = 0; i < 10000; ++i) {
    // Texts vary with the row so that a recycled cell with stale contents is noticed. Row 10, for
    // example, has quantity 3 (10 % 7) and empty details (10 % 3 is 1).
    records.push_back(make_record(i, "Item " + std::to_string(i), i % 7, i % 3 == 0 ? "Boxed" : ""));
  }
  // The page gets a copy of the vector; the original is needed below to check the cells.
  auto page = loaded_page(records);
  auto& list = *page->ItemList;
  ASSERT_EQ(list.items().size(), 10000u);
  std::vector<std::size_t> seen;
  // The first screen is read before any scrolling, and the loop ends when the list can scroll no
  // further.
  do {
    for (std::size_t row : ui::headless::HeadlessScreen::shown_rows(list)) {
      // The last entry is the highest row so far. If one screen ended at row 12 and the next
      // begins there, row 12 is skipped and 13 is taken.
      if (!seen.empty() && row <= seen.back()) {
        continue;  // still in view from the screen before
      }
      auto cell = list.cell_for_row(row);
      ASSERT_TRUE(cell) << "row " << row;
      const auto& record = *records[row];
      auto texts = testing::label_texts(*cell);
      ASSERT_EQ(texts.size(), 5u);
      ASSERT_EQ(texts[0], *record.Title);
      ASSERT_EQ(texts[1], "Details: " + record.DetailsOrDefault());
      ASSERT_EQ(texts[2], "Counted: " + std::to_string(row % 7));
      ASSERT_EQ(texts[3], std::to_string(row % 7));
      seen.push_back(row);
    }
  } while (screen_.scroll(list, list.viewport_height()));
  // Rows that a scroll jumped over would be missing from this count.
  ASSERT_EQ(seen.size(), 10000u);
  for (std::size_t i = 0; i < seen.size(); ++i) {
    ASSERT_EQ(seen[i], i);
  }
  // Cells are recycled, so their number depends on what fits in the view and not on the ten
  // thousand records.
  EXPECT_LT(list.cells().size(), 30u);
}

}  // namespace
}  // namespace varrowick
