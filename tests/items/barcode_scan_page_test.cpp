// The stand-alone barcode scan page (an alert per code read, scanning only while shown) and the search
// model that suggests last loaded records by title and opens the one picked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "items/pages/barcode_scan_page.h"
#include "items/pages/item_detail_page.h"
#include "items/pages/item_page_texts.h"
#include "items/pages/scan_page_texts.h"
#include "items/pages/searchable_list_model.h"
#include "platform/headless/scanner_feed.h"
#include "platform/ui/services/alerts.h"
#include "platform/ui/shell/shell.h"
#include "tests/items/scan_pages_fixture.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;
namespace headless = platform::ui::headless;
using testing::barcoded_record;
using testing::photograph;
using Texts = std::vector<std::string>;

class BarcodeScanPageTest : public testing::ScanPagesFixture {};

// Feeds the shown page one picture without a readable code and then three with codes, and answers
// no alert in between. The alerts must queue up while scanning goes on, and come out in the order
// of reading.
TEST_F(BarcodeScanPageTest, ShowsEachCodeReadInAnAlertAndKeepsScanning) {
  auto page = std::make_shared<BarcodeScanPage>();
  EXPECT_EQ(page->title(), kBarcodeScanTitle);
  EXPECT_TRUE(page->is_enabled());
  EXPECT_EQ(page->custom_overlay(), nullptr);
  EXPECT_TRUE(page->options().try_harder());
  auto home = std::make_shared<ui::ContentPage>();
  screen_.show(std::make_shared<ui::NavigationPage>(home));
  loop_.run_until_complete(home->navigation().push_async(page));

  auto readable = photograph("ean13-1-4.png");
  auto other = photograph("code128-1-3.png");
  EXPECT_EQ(headless::feed_scanner_image(screen_, photograph("falsepositives-1-07.png").path), Texts{});
  EXPECT_FALSE(screen_.alert());
  EXPECT_EQ(headless::feed_scanner_image(screen_, readable.path), Texts{readable.decoded});
  EXPECT_EQ(headless::feed_scanner_image(screen_, other.path), Texts{other.decoded});
  // The picture fed first once more: a code already read is reported again, which makes the third
  // alert.
  EXPECT_EQ(headless::feed_scanner_image(screen_, readable.path), Texts{readable.decoded});
  EXPECT_TRUE(page->is_scanning());
  EXPECT_EQ(shown_page(), page.get());
  // One alert per code, in reading order.
  EXPECT_EQ(ui::AlertService::instance().pending(), 3u);
  Texts messages;
  // Answering removes the alert and settling lets the next one show, so the loop ends when none is
  // left. The assertion on answer_alert leaves the test instead of looping forever on an alert
  // that cannot be answered.
  while (auto alert = screen_.alert()) {
    EXPECT_EQ(alert->title, kBarcodeReadAlertTitle);
    EXPECT_EQ(alert->cancel, kAlertButtonText);
    messages.push_back(alert->message);
    ASSERT_TRUE(screen_.answer_alert());
    screen_.settle();
  }
  EXPECT_EQ(messages, (Texts{readable.decoded, other.decoded, readable.decoded}));
  EXPECT_EQ(shown_page(), page.get());
}

// Scanning follows the page's place on the stack: off before the push, on once shown, off while
// another page covers it, on after that page is popped and off when the page itself is popped.
TEST_F(BarcodeScanPageTest, ScansOnlyWhileShown) {
  auto page = std::make_shared<BarcodeScanPage>();
  EXPECT_FALSE(page->is_scanning());
  auto home = std::make_shared<ui::ContentPage>();
  screen_.show(std::make_shared<ui::NavigationPage>(home));
  loop_.run_until_complete(home->navigation().push_async(page));
  EXPECT_TRUE(page->is_scanning());
  loop_.run_until_complete(page->navigation().push_async(std::make_shared<ui::ContentPage>()));
  EXPECT_FALSE(page->is_scanning());
  loop_.run_until_complete(page->navigation().pop_async());
  EXPECT_TRUE(page->is_scanning());
  auto readable = photograph("ean13-1-4.png");
  // A real reading after the return, so the test does not rest on the flag alone.
  EXPECT_EQ(headless::feed_scanner_image(screen_, readable.path), Texts{readable.decoded});
  loop_.run_until_complete(home->navigation().pop_async());
  EXPECT_FALSE(page->is_scanning());
}

// Serves a page's search box with the model and reads the suggestions back as titles.
class SearchableListModelTest : public testing::ScanPagesFixture {
 protected:
  // A page on screen whose search box the model serves.
  std::shared_ptr<SearchableListModel> show_search() {
    root_ = std::make_shared<ui::ContentPage>();
    screen_.show(std::make_shared<ui::NavigationPage>(root_));
    auto model = std::make_shared<SearchableListModel>();
    ui::Shell::set_search_handler(*root_, model);
    return model;
  }
  // The titles of the suggestions; "(none)" when there is no suggestion list at all.
  static Texts suggestions(const SearchableListModel& model) {
    auto items = platform::rtti::items_of(model.items_source());
    // No list and an empty list are different results: a blank query gives "(none)", a query
    // without a match gives an empty list.
    if (!items) {
      return {"(none)"};
    }
    Texts titles;
    for (const auto& item : *items) {
      titles.push_back(item.as<ItemRecordPtr>()->Title.value_or("(no title)"));
    }
    return titles;
  }

  std::shared_ptr<ui::ContentPage> root_;
};

TEST_F(SearchableListModelTest, SuggestsLastLoadedRecordsByTitleAndABlankQueryClearsTheSuggestions) {
  auto model = show_search();
  load_shared_items({});
  ASSERT_TRUE(screen_.search("bolt"));
  EXPECT_EQ(suggestions(*model), Texts{});

  // Record 3 has no title, so the search must pass over it without failing.
  load_shared_items({barcoded_record(1, "Hex bolt", {}), barcoded_record(2, "Wing nut", {}),
                     barcoded_record(3, {}, {}), barcoded_record(4, "HEX NUT", {}),
                     barcoded_record(5, "Écrou hexagonal", {})});
  const std::pair<std::string, Texts> cases[] = {
      {"hex", {"Hex bolt", "HEX NUT", "Écrou hexagonal"}},
      {"NUT", {"Wing nut", "HEX NUT"}},
      {"écrou", {"Écrou hexagonal"}},
      {"x b", {"Hex bolt"}},
      {"washer", {}},
      {"   ", {"(none)"}},
      {"\t\u00a0", {"(none)"}},
      {"", {"(none)"}},
  };
  for (const auto& [query, expected] : cases) {
    ASSERT_TRUE(screen_.search(query));
    EXPECT_EQ(suggestions(*model), expected) << "'" << query << "'";
    // Searching narrows only the suggestions; the source stays the shared list after each query.
    EXPECT_EQ(model->SourceItems(), ItemsViewModel::SharedItems());
  }
}

TEST_F(SearchableListModelTest, PickingASuggestionPushesOneDetailPageForIt) {
  auto model = show_search();
  load_shared_items({barcoded_record(1, "Hex bolt", {}), barcoded_record(2, "Hex nut", {})});
  ASSERT_TRUE(screen_.search("hex"));
  // Counts from zero among the suggestions. Both records match "hex", so this is also index 1 of
  // the shared list, the "Hex nut" record.
  ASSERT_TRUE(screen_.pick_suggestion(1));
  ASSERT_TRUE(run_until([&] { return dynamic_cast<ItemDetailPage*>(shown_page()) != nullptr; }));
  // Gives a second push, if one had been started, time to land before the pages are counted.
  screen_.settle();
  auto* detail = dynamic_cast<ItemDetailPage*>(shown_page());
  EXPECT_EQ(detail->ViewModel()->Item(), ItemsViewModel::SharedItems()->at(1));
  EXPECT_EQ(root_->navigation().navigation_stack().size(), 2u);
  // Anything but a record is no suggestion of the model.
  model->OnItemSelected(std::string("Hex nut"));
  screen_.settle();
  EXPECT_EQ(root_->navigation().navigation_stack().size(), 2u);
}

}  // namespace
}  // namespace varrowick
