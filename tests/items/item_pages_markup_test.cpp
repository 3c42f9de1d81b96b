// Both roads to each item page, the compiled BuildLayout and run-time loading of the same markup, build
// equal trees, also once bound and with cells.

#include <gtest/gtest.h>

#include <string>

#include "items/pages/barcode_scan_page.h"
#include "items/pages/item_detail_page.h"
#include "items/pages/item_page_texts.h"
#include "items/pages/scan_entry_page.h"
#include "items/pages/scan_page_texts.h"
#include "platform/files/embedded_resources.h"
#include "platform/markup/handlers.h"
#include "platform/markup/markup_loader.h"
#include "platform/markup/testing/tree_comparison.h"
#include "tests/items/item_pages_fixture.h"

namespace varrowick {
namespace {

namespace mk = platform::markup;
using testing::make_record;

// Gives an empty string when no resource has that path; loaded() reports that as a failure.
std::string embedded_markup(const std::string& path) {
  auto bytes = platform::files::find_embedded_resource("Varrowick", path);
  // The size is passed along, so the text does not depend on a terminating null in the resource.
  return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : std::string();
}

class ItemPagesMarkupTest : public testing::ItemPagesFixture {
 protected:
  // `make` run with the page's markup supplied at run time, as the live link or a provider would.
  template <class Page, class Make>
  std::shared_ptr<Page> loaded(const std::string& path, Make make) {
    std::string markup = embedded_markup(path);
    EXPECT_FALSE(markup.empty()) << path;
    // Counts the loader's questions. A page that was built without asking would equal the compiled
    // one and the comparison would prove nothing.
    int asked = 0;
    mk::MarkupLoader::set_markup_text_provider([&](const platform::rtti::Type* type) {
      ++asked;
      // Only the page type under test gets the text; for other types the provider has no markup to
      // offer.
      return type == &platform::rtti::type_of<Page>() ? std::optional<std::string>(markup) : std::nullopt;
    });
    std::shared_ptr<Page> page = make();
    // The provider refers to locals of this function, so it has to be gone before the return. It
    // also must not reach pages that are built later by the compiled road.
    mk::MarkupLoader::set_markup_text_provider({});
    EXPECT_GT(asked, 0);
    return page;
  }
};

TEST_F(ItemPagesMarkupTest, TheItemListBuildsTheSameTreeByBothRoads) {
  // Built while no provider is set, so this one takes the compiled road.
  auto compiled = std::make_shared<ItemsPage>();
  auto run_time = loaded<ItemsPage>("Items/ItemsPage.xml", [] { return std::make_shared<ItemsPage>(); });
  // Compared before a record is added: a difference here lies in the layout itself, not in the
  // cells.
  EXPECT_EQ(mk::testing::first_difference(*compiled, *run_time), std::nullopt);
  for (const auto& page : {compiled, run_time}) {
    EXPECT_EQ(page->Root.get(), page.get());
    ASSERT_TRUE(page->ItemSearch && page->ItemList);
    EXPECT_EQ(page->ItemList->caching_strategy(), platform::ui::ListViewCachingStrategy::RecycleElement);
    for (std::int32_t id : {1, 2, 3}) {
      page->view_model()->Items()->add(make_record(id, "Item " + std::to_string(id), id, "Boxed"));
    }
    // Makes sure that the comparison below covers three built cells on each side and not two empty
    // lists.
    ASSERT_EQ(page->ItemList->cells().size(), 3u);
  }
  EXPECT_EQ(mk::testing::first_difference(*compiled, *run_time), std::nullopt);
}

TEST_F(ItemPagesMarkupTest, TheItemDetailBuildsTheSameTreeByBothRoads) {
  auto record = make_record(12, "Hex bolt", 2.0, "Stainless");
  // Both pages are bound to the same record, so a difference in the bound values can only come
  // from the way the page was built.
  auto make = [&] { return std::make_shared<ItemDetailPage>(std::make_shared<ItemDetailViewModel>(record)); };
  auto compiled = make();
  auto run_time = loaded<ItemDetailPage>("Items/ItemDetailPage.xml", make);
  EXPECT_EQ(mk::testing::first_difference(*compiled, *run_time), std::nullopt);
  EXPECT_EQ(testing::label_texts(*compiled), testing::label_texts(*run_time));
  // The page without a view model is compared as well, since its bindings then have no record to
  // read.
  auto empty =
      loaded<ItemDetailPage>("Items/ItemDetailPage.xml", [] { return std::make_shared<ItemDetailPage>(); });
  EXPECT_EQ(mk::testing::first_difference(*std::make_shared<ItemDetailPage>(), *empty), std::nullopt);
}

TEST_F(ItemPagesMarkupTest, TheScanPagesBuildTheSameTreeByBothRoads) {
  auto compiled = std::make_shared<ScanEntryPage>();
  auto run_time =
      loaded<ScanEntryPage>("Items/ScanEntryPage.xml", [] { return std::make_shared<ScanEntryPage>(); });
  EXPECT_EQ(mk::testing::first_difference(*compiled, *run_time), std::nullopt);
  for (const auto& page : {compiled, run_time}) {
    ASSERT_TRUE(page->ScannedCodeLabel);
    // Nothing has been scanned yet, so the code label starts out blank on both roads.
    EXPECT_EQ(page->ScannedCodeLabel->text(), "");
    EXPECT_EQ(page->title(), kScanEntryTitle);
    ASSERT_EQ(page->toolbar_items().count(), 1);
    EXPECT_EQ(page->toolbar_items().at(0)->text(), kSubmitCaption);
  }

  auto scanner = std::make_shared<BarcodeScanPage>();
  auto scanner_run_time = loaded<BarcodeScanPage>("Items/BarcodeScanPage.xml",
                                                  [] { return std::make_shared<BarcodeScanPage>(); });
  EXPECT_EQ(mk::testing::first_difference(*scanner, *scanner_run_time), std::nullopt);
  for (const auto& page : {scanner, scanner_run_time}) {
    // The constructor's title replaces the layout's.
    EXPECT_EQ(page->title(), kBarcodeScanTitle);
    // The layout names its handler as text, so each road has to hook it up by itself. The full
    // list is compared, which also catches a handler hooked twice.
    EXPECT_EQ(platform::markup::hooked_handlers(*page),
              (std::vector<platform::markup::HandlerRecord>{
                  {"ScanResult", "HandleScanResult", &platform::rtti::type_of<BarcodeScanPage>()}}));
  }
  // Shows that the markup does hold the layout's title text, so the title check above really tests
  // a replacement.
  EXPECT_NE(embedded_markup("Items/BarcodeScanPage.xml").find(kBarcodeScanLayoutTitle), std::string::npos);
}

}  // namespace
}  // namespace varrowick
