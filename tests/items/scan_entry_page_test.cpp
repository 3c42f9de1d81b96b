// The scan entry page through the headless screen and the real scanner page fed with the shared
// photographs: the look-up among the last loaded records, the not-found alert, what a scanner left
// with back or a result read too early changes (nothing), and the submission of the found item.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "items/pages/item_page_texts.h"
#include "items/pages/scan_entry_page.h"
#include "items/pages/scan_page_texts.h"
#include "platform/headless/scanner_feed.h"
#include "platform/scanner/frame_queue.h"
#include "platform/scanner/image_file.h"
#include "tests/items/scan_pages_fixture.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;
namespace headless = platform::ui::headless;
using testing::barcoded_record;
using testing::photograph;
using Texts = std::vector<std::string>;

// What the photographs used here decode to (expected.tsv).
constexpr const char* kOliveOilCode = "8480010001136";  // ean13-1-10.png
constexpr const char* kWaterCode = "3560070169443";     // ean13-1-14.png
constexpr const char* kUnknownCode = "4045787034318";   // ean13-1-15.png, no record has it

class ScanEntryPageTest : public testing::ScanPagesFixture {
 protected:
  // A new scan entry page: the first page of a stack (as the menu opens it), or pushed over a root page.
  std::shared_ptr<ScanEntryPage> show_scan_page(bool first_of_stack) {
    auto page = std::make_shared<ScanEntryPage>();
    if (first_of_stack) {
      screen_.show(std::make_shared<ui::NavigationPage>(page));
      return page;
    }
    root_ = std::make_shared<ui::ContentPage>();
    screen_.show(std::make_shared<ui::NavigationPage>(root_));
    auto push = root_->navigation().push_async(page);
    EXPECT_TRUE(run_until([&] { return push.is_completed(); }));
    return page;
  }
  // Taps the scan frame and lets the push finish: the scanner in front, heard by the page.
  platform::scanner::ScannerPage* open_scanner() {
    EXPECT_TRUE(screen_.tap_text(kScanPrompt));
    screen_.settle();
    auto* scanner = headless::shown_scanner_page(screen_);
    EXPECT_NE(scanner, nullptr);
    return scanner;
  }
  // Opens the scanner, holds the photograph in front of it and gives what the scanner read.
  Texts scan(const std::string& file_name) {
    open_scanner();
    return headless::feed_scanner_image(screen_, photograph(file_name).path);
  }
  // The page's labels from the code row on: code caption, code, title caption, title, details caption,
  // details, quantity.
  static Texts shown_values(const ScanEntryPage& page) {
    auto texts = testing::label_texts(page);
    return Texts(texts.begin() + 1, texts.end());
  }
  static Texts values(const std::string& code, const std::string& title, const std::string& details,
                      const std::string& quantity) {
    return {std::string(kScannedCodeCaption),
            code,
            std::string(kTitleCaption),
            title,
            std::string(kDetailsCaption),
            details,
            quantity};
  }

  std::shared_ptr<ui::ContentPage> root_;
};

TEST_F(ScanEntryPageTest, AScannedCodeFillsThePageAndAnUnknownOneShowsTheNotFoundAlertAndKeepsTheItem) {
  load_shared_items({barcoded_record(1, "Olive oil", kOliveOilCode, "1 l bottle"),
                     barcoded_record(2, "Sparkling water", kWaterCode)});
  auto page = show_scan_page(false);
  EXPECT_EQ(page->title(), kScanEntryTitle);
  EXPECT_EQ(testing::label_texts(*page).front(), kScanPrompt);
  EXPECT_EQ(shown_values(*page), values("", "", "", "0"));

  // The scanner as the page sets it up.
  auto* scanner = open_scanner();
  ASSERT_NE(scanner, nullptr);
  EXPECT_TRUE(scanner->options().try_harder());
  EXPECT_FALSE(scanner->options().auto_rotate());
  EXPECT_TRUE(scanner->options().use_front_camera_if_available());
  EXPECT_EQ(scanner->custom_overlay(), nullptr);
  EXPECT_EQ(scanner->default_overlay_top_text(), kScanInstruction);
  EXPECT_EQ(scanner->default_overlay_bottom_text(), "");
  EXPECT_TRUE(scanner->default_overlay_show_flash_button());
  std::weak_ptr<platform::rtti::Object> weak_scanner = scanner->shared_from_this();
  scanner = nullptr;

  // Nothing read: the scanner stays. Then the olive oil: the scanner closes and the page fills.
  EXPECT_EQ(headless::feed_scanner_image(screen_, testing::photograph("falsepositives-1-01.png").path),
            Texts{});
  EXPECT_EQ(headless::feed_scanner_image(screen_, testing::photograph("ean13-1-10.png").path),
            Texts{kOliveOilCode});
  EXPECT_EQ(shown_page(), page.get());
  EXPECT_TRUE(weak_scanner.expired());
  EXPECT_FALSE(screen_.alert());
  EXPECT_EQ(shown_values(*page), values(kOliveOilCode, "Olive oil", "1 l bottle", "0"));
  EXPECT_EQ(page->ViewModel()->Item(), ItemsViewModel::SharedItems()->at(0));
  ASSERT_TRUE(tap_icon("plus.png"));
  ASSERT_TRUE(tap_icon("plus.png"));
  EXPECT_EQ(ItemsViewModel::SharedItems()->at(0)->Quantity, 2.0);

  // A code no record has: the alert, the code shown, the item kept.
  EXPECT_EQ(scan("ean13-1-15.png"), Texts{kUnknownCode});
  ASSERT_TRUE(screen_.alert());
  EXPECT_EQ(screen_.alert()->title, kSuccessAlertTitle);
  EXPECT_EQ(screen_.alert()->message, kItemNotFoundMessage);
  EXPECT_EQ(screen_.alert()->cancel, kAlertButtonText);
  ASSERT_TRUE(screen_.answer_alert());
  screen_.settle();
  EXPECT_EQ(shown_page(), page.get());
  EXPECT_EQ(shown_values(*page), values(kUnknownCode, "Olive oil", "1 l bottle", "2"));
  EXPECT_EQ(page->ViewModel()->Item(), ItemsViewModel::SharedItems()->at(0));

  // The next item takes the count along; a record without details shows none.
  EXPECT_EQ(scan("ean13-1-14.png"), Texts{kWaterCode});
  EXPECT_EQ(shown_values(*page), values(kWaterCode, "Sparkling water", "", "2"));
  ASSERT_TRUE(tap_icon("plus.png"));
  EXPECT_EQ(ItemsViewModel::SharedItems()->at(1)->Quantity, 3.0);
  EXPECT_EQ(ItemsViewModel::SharedItems()->at(0)->Quantity, 2.0);
}

TEST_F(ScanEntryPageTest, OnlyTheExactCodeMatchesAndTheFirstRecordWithItIsTaken) {
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {"Code 128", true},   {"code 128", false},  {"CODE 128", false}, {" Code 128", false},
      {"Code 128 ", false}, {"Code  128", false}, {"", false},         {std::nullopt, false}};
  for (const auto& [barcode, matches] : cases) {
    ItemRecord record;
    record.Barcode = barcode;
    EXPECT_EQ(ScanEntryPage::MatchesScannedCode(record, "Code 128"), matches) << barcode.value_or("(none)");
  }

  // code128-1-2.png reads "Code 128": letters and a blank.
  load_shared_items({barcoded_record(1, "Lower", "code 128"), barcoded_record(2, "Upper", "CODE 128"),
                     barcoded_record(3, "Leading blank", " Code 128"),
                     barcoded_record(4, "Trailing blank", "Code 128 "), barcoded_record(5, "No code", {}),
                     barcoded_record(6, "First", "Code 128"), barcoded_record(7, "Second", "Code 128")});
  auto page = show_scan_page(true);
  EXPECT_EQ(scan("code128-1-2.png"), Texts{"Code 128"});
  EXPECT_FALSE(screen_.alert());
  EXPECT_EQ(shown_values(*page), values("Code 128", "First", "", "0"));
  EXPECT_EQ(page->ViewModel()->Item()->Id, 6);
}

TEST_F(ScanEntryPageTest, ACodeIsNotFoundBeforeTheItemListWasLoaded) {
  load_shared_items({});
  auto page = show_scan_page(true);
  EXPECT_EQ(scan("ean13-1-10.png"), Texts{kOliveOilCode});
  ASSERT_TRUE(screen_.alert());
  EXPECT_EQ(screen_.alert()->message, kItemNotFoundMessage);
  EXPECT_EQ(page->ScannedCodeLabel->text(), kOliveOilCode);
  EXPECT_EQ(page->ViewModel()->Item(), nullptr);
}

TEST_F(ScanEntryPageTest, AResultReadBeforeTheScannerWasPushedReachesNoHandler) {
  load_shared_items({barcoded_record(1, "Olive oil", kOliveOilCode)});
  auto page = show_scan_page(true);
  ASSERT_TRUE(screen_.tap_text(kScanPrompt));
  // The scanner is on screen and scanning, but its push has not finished.
  auto* scanner = headless::shown_scanner_page(screen_);
  ASSERT_NE(scanner, nullptr);
  EXPECT_TRUE(scanner->is_scanning());
  EXPECT_EQ(headless::feed_scanner_image(screen_, photograph("ean13-1-10.png").path), Texts{kOliveOilCode});
  EXPECT_EQ(headless::shown_scanner_page(screen_), scanner);
  EXPECT_TRUE(scanner->is_scanning());
  EXPECT_EQ(page->ScannedCodeLabel->text(), "");
  EXPECT_EQ(page->ViewModel()->Item(), nullptr);

  // Once pushed, the page hears the scanner.
  EXPECT_EQ(headless::feed_scanner_image(screen_, photograph("ean13-1-10.png").path), Texts{kOliveOilCode});
  EXPECT_EQ(shown_page(), page.get());
  EXPECT_EQ(page->ViewModel()->ItemTitle(), "Olive oil");
}

TEST_F(ScanEntryPageTest, AResultSwitchesScanningOffAtOnceBeforeTheScannerCloses) {
  load_shared_items({barcoded_record(1, "Olive oil", kOliveOilCode)});
  show_scan_page(false);
  auto* scanner = open_scanner();
  ASSERT_NE(scanner, nullptr);
  ASSERT_TRUE(scanner->is_scanning());
  ASSERT_TRUE(platform::scanner::handed_frames(*scanner)->push(
      platform::scanner::load_grey_image(photograph("ean13-1-10.png").path)));
  ASSERT_TRUE(scanner->wait_for_analysed_frames(1, std::chrono::seconds(30)));
  // The main loop has not run: closing the scanner, which would also end its scanning, is still to come.
  EXPECT_FALSE(scanner->is_scanning());
  screen_.settle();
}

TEST_F(ScanEntryPageTest, LeavingTheScannerWithBackChangesNothing) {
  load_shared_items({barcoded_record(1, "Olive oil", kOliveOilCode, "1 l bottle")});
  auto page = show_scan_page(false);
  EXPECT_EQ(scan("ean13-1-10.png"), Texts{kOliveOilCode});
  ASSERT_TRUE(tap_icon("plus.png"));

  auto* scanner = open_scanner();
  ASSERT_NE(scanner, nullptr);
  std::weak_ptr<platform::rtti::Object> weak_scanner = scanner->shared_from_this();
  ASSERT_TRUE(screen_.go_back());
  screen_.settle();
  EXPECT_EQ(shown_page(), page.get());
  EXPECT_TRUE(weak_scanner.expired());
  EXPECT_FALSE(screen_.alert());
  EXPECT_EQ(root_->navigation().navigation_stack().size(), 2u);
  EXPECT_EQ(shown_values(*page), values(kOliveOilCode, "Olive oil", "1 l bottle", "1"));
}

TEST_F(ScanEntryPageTest, AResultThatArrivesAfterTheUserLeftTheScannerClosesNothingElse) {
  load_shared_items({barcoded_record(1, "Olive oil", kOliveOilCode)});
  auto page = show_scan_page(false);
  auto* shown = open_scanner();
  ASSERT_NE(shown, nullptr);
  auto scanner = std::static_pointer_cast<platform::scanner::ScannerPage>(shown->shared_from_this());
  // The scanner read a code, and the user pressed back before the main thread took the result up.
  ASSERT_TRUE(screen_.go_back());
  screen_.settle();
  page->LookUpScannedItem(kOliveOilCode, scanner);
  screen_.settle();
  EXPECT_EQ(shown_page(), page.get());
  EXPECT_EQ(root_->navigation().navigation_stack().size(), 2u);
  EXPECT_EQ(page->ViewModel()->ItemTitle(), "Olive oil");
}

TEST_F(ScanEntryPageTest, ASubmitBeforeAnyScanSendsNothingAndShowsNothing) {
  auto page = show_scan_page(false);
  ASSERT_TRUE(screen_.tap_toolbar_item(kSubmitCaption));
  screen_.settle();
  EXPECT_FALSE(screen_.alert());
  EXPECT_TRUE(server_.submissions().empty());
  EXPECT_EQ(shown_page(), page.get());
}

TEST_F(ScanEntryPageTest, ASubmittedItemShowsTheSuccessAlertAndThePageLeavesUnlessItIsTheFirstOfItsStack) {
  for (bool first_of_stack : {false, true}) {
    SCOPED_TRACE(first_of_stack ? "first of its stack" : "pushed");
    load_shared_items({barcoded_record(1, "Olive oil", kOliveOilCode)});
    auto page = show_scan_page(first_of_stack);
    EXPECT_EQ(scan("ean13-1-10.png"), Texts{kOliveOilCode});
    ASSERT_TRUE(tap_icon("plus.png"));
    ASSERT_TRUE(screen_.tap_toolbar_item(kSubmitCaption));
    ASSERT_TRUE(run_until_alert());
    EXPECT_EQ(screen_.alert()->title, kSuccessAlertTitle);
    EXPECT_EQ(screen_.alert()->message, kSubmitSuccessMessage);
    ASSERT_EQ(server_.submissions().size(), 1u);
    EXPECT_EQ(server_.submissions()[0][0]->Barcode, kOliveOilCode);
    EXPECT_EQ(server_.submissions()[0][0]->Quantity, 1.0);
    ASSERT_TRUE(screen_.answer_alert());
    if (first_of_stack) {
      screen_.settle();
      EXPECT_EQ(shown_page(), page.get());
    } else {
      EXPECT_TRUE(run_until([&] { return shown_page() == root_.get(); }));
    }
  }
}

TEST_F(ScanEntryPageTest, ARefusedOrFailedSubmissionShowsTheFailureAlertAndThePageStaysUsable) {
  load_shared_items({barcoded_record(1, "Olive oil", kOliveOilCode)});
  auto page = show_scan_page(false);
  EXPECT_EQ(scan("ean13-1-10.png"), Texts{kOliveOilCode});
  for (const std::string answer : {R"({"Result":0})", "", "<html>502</html>"}) {
    server_.set_submit_answer(answer);
    ASSERT_TRUE(screen_.tap_toolbar_item(kSubmitCaption));
    ASSERT_TRUE(run_until_alert()) << answer;
    EXPECT_EQ(screen_.alert()->title, kFailureAlertTitle) << answer;
    EXPECT_EQ(screen_.alert()->message, kSubmitFailureMessage);
    ASSERT_TRUE(screen_.answer_alert());
    screen_.settle();
    EXPECT_EQ(shown_page(), page.get());
    EXPECT_FALSE(page->ViewModel()->IsWorking());
    EXPECT_FALSE(screen_.loading_shown());
  }
  ASSERT_TRUE(tap_icon("plus.png"));
  EXPECT_EQ(page->ViewModel()->Quantity(), 1.0);
}

}  // namespace
}  // namespace varrowick
