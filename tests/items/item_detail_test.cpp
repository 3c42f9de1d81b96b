// The item detail view model and page: counting up and down into the shared record, the submission with
// its time stamp, its alerts and the pop after success, and a second submission while one runs.

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "core/data/data_format_error.h"
#include "core/views/shared_values.h"
#include "core/views/thin_line_views.h"
#include "items/pages/item_detail_page.h"
#include "items/pages/item_page_texts.h"
#include "items/viewmodels/time_stamp.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/views/image_and_box.h"
#include "tests/items/item_pages_fixture.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;
using testing::make_record;

// Checks the shape of the whole text, not whether the date exists: 9999-99-99 99:99:99 would pass.
// An absent text gives false.
bool looks_like_time_stamp(const std::optional<std::string>& text) {
  static const std::regex kPattern(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})");
  return text && std::regex_match(*text, kPattern);
}

// Both commands change one running quantity but write different fields of the record: an increase
// writes Quantity, a decrease writes WholeQuantity and leaves Quantity alone. Traced for "-+" from
// 3: the decrease gives 2 and writes WholeQuantity 2, the increase gives 3 and writes Quantity 3,
// with one notification each.
TEST(ItemDetailViewModelTest, IncreaseWritesQuantityAndDecreaseWritesTheWholeQuantityDownToZero) {
  struct Case {
    std::optional<double> start;
    std::string steps;  // '+' increase, '-' decrease
    double quantity;
    std::optional<double> record_quantity;
    std::optional<std::int32_t> record_whole;
    int notifications;
  };
  // A decrease works only while the quantity is above zero. From 0 it writes nothing and notifies
  // nobody; from 0.5 the first step gives -0.5 and writes 0, and the second does nothing. A record
  // without a quantity counts from 0, and its Quantity stays absent until an increase.
  const Case cases[] = {
      {0.0, "-", 0.0, 0.0, std::nullopt, 0},
      {0.0, "-+", 1.0, 1.0, std::nullopt, 1},
      {3.0, "-", 2.0, 3.0, 2, 1},
      {3.0, "-+", 3.0, 3.0, 2, 2},
      {2.5, "-", 1.5, 2.5, 1, 1},
      {0.5, "--", -0.5, 0.5, 0, 1},  // truncated toward zero; below zero nothing more
      {std::nullopt, "+", 1.0, 1.0, std::nullopt, 1},
      {std::nullopt, "-", 0.0, std::nullopt, std::nullopt, 0},
      {1e9, "++", 1e9 + 2, 1e9 + 2, std::nullopt, 2},  // no upper bound
  };
  for (const auto& c : cases) {
    auto record = make_record(1, "Hex bolt", c.start);
    ItemDetailViewModel model(record);
    int notifications = 0;
    // Counts only changes of the quantity property, so notifications about other properties do not
    // disturb the number.
    model.add_property_changed(std::make_shared<const ui::PropertyChangedHandler>(
        [&](platform::rtti::Object&, const ui::PropertyChangedEventArgs& args) {
          notifications += args.property_name() == ItemDetailViewModel::kQuantityPropertyName ? 1 : 0;
        }));
    for (char step : c.steps) {
      (step == '+' ? model.IncreaseCommand() : model.DecreaseCommand())->execute({});
    }
    SCOPED_TRACE(c.steps + " from " + (c.start ? std::to_string(*c.start) : "none"));
    EXPECT_EQ(model.Quantity(), c.quantity);
    EXPECT_EQ(record->Quantity, c.record_quantity);
    EXPECT_EQ(record->WholeQuantity, c.record_whole);
    EXPECT_EQ(notifications, c.notifications);
    // Counting changes the record in place and must not swap in another one.
    EXPECT_EQ(model.Item(), record);
  }
}

// The fraction is dropped toward zero, values beyond 32 bits stop at the nearest end and NaN
// becomes 0. A plain cast would not do, since converting an out-of-range double or NaN to an
// integer is undefined behaviour in C++.
TEST(ItemDetailViewModelTest, WholeQuantitiesStopAtTheEndsOfTheirRange) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const std::pair<double, std::int32_t> cases[] = {
      {1.9, 1},     {-0.5, 0},     {-1.9, -1},
      {3e10, kMax}, {-3e10, kMin}, {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const auto& [quantity, whole] : cases) {
    EXPECT_EQ(whole_quantity(quantity), whole) << quantity;
  }
  // One less than 3e10 is still far above the largest 32-bit value, 2147483647, so the decrease
  // below writes that maximum.
  auto record = make_record(1, "Pallet", 3e10);
  ItemDetailViewModel model(record);
  model.DecreaseCommand()->execute({});
  EXPECT_EQ(record->WholeQuantity, kMax);
}

TEST(ItemDetailViewModelTest, ATimeStampIsTheLocalTimeByThePattern) {
  std::tm moment{};
  // tm_year counts from 1900 and tm_mon from 0, so month 4 is May, the "05" in the expected text.
  moment.tm_year = 2024 - 1900;
  moment.tm_mon = 4;
  moment.tm_mday = 1;
  moment.tm_hour = 9;
  moment.tm_min = 30;
  moment.tm_sec = 5;
  // A negative value lets mktime find out whether daylight saving time applies. It reads the
  // fields as local time, so the expected text does not depend on the machine's time zone.
  moment.tm_isdst = -1;
  auto when = std::chrono::system_clock::from_time_t(std::mktime(&moment));
  EXPECT_EQ(format_time_stamp(when), "2024-05-01 09:30:05");
  EXPECT_TRUE(looks_like_time_stamp(current_time_stamp()));
}

// Shows the detail page over a plain root page, so a test can tell staying from leaving by which
// page is shown.
class ItemDetailTest : public testing::ItemPagesFixture {
 protected:
  // A detail page for `record` pushed onto a stack over a plain page.
  std::shared_ptr<ItemDetailPage> show_detail(ItemRecordPtr record) {
    root_ = std::make_shared<ui::ContentPage>();
    screen_.show(std::make_shared<ui::NavigationPage>(root_));
    auto page = std::make_shared<ItemDetailPage>(std::make_shared<ItemDetailViewModel>(std::move(record)));
    auto push = root_->navigation().push_async(page);
    // The push completes while the loop runs. The check is an EXPECT because an ASSERT cannot be
    // used in a function that returns a value.
    EXPECT_TRUE(run_until([&] { return push.is_completed(); }));
    return page;
  }
  // The label that shows the counted quantity.
  static std::string quantity_text(ItemDetailPage& page) {
    // Finds the label by position: child 10 of the page's stack is the quantity row and its first
    // child is the label. The casts are unchecked, so a change to the page's sections must be
    // carried over to these indexes.
    auto stack = std::static_pointer_cast<ui::StackLayout>(page.content());
    auto row = std::static_pointer_cast<ui::StackLayout>(stack->children().at(10));
    return std::static_pointer_cast<ui::Label>(row->children().at(0))->text();
  }
  std::shared_ptr<ui::ContentPage> root_;
};

TEST_F(ItemDetailTest, TheSubmissionSendsTheStampedRecordAndGivesTheAnswerText) {
  auto record = make_record(12, "Hex bolt", 4.0);
  ItemDetailViewModel model(record);
  struct Case {
    std::string answer;
    std::optional<std::string> text;  // none: the submission fails
  };
  // The model hands the answer on without judging it, so a Result of 0 still completes, with the
  // text "0". An empty body gives an empty text, and only a body that cannot be read as an answer
  // makes the submission throw.
  const Case cases[] = {
      {R"({"Result":1})", "1"}, {R"({"Result":0})", "0"}, {"", ""}, {"<html>500</html>", {}}};
  for (const auto& c : cases) {
    server_.set_submit_answer(c.answer);
    // Cleared for each case, so the stamp checked below must come from this submission.
    record->ModifiedAt.reset();
    // Held, so the answer cannot arrive before the checks below (a fast answer finishes the task at once).
    server_.hold_answers();
    auto submission = model.ExecuteRequestAsync();
    EXPECT_TRUE(model.IsWorking());
    EXPECT_TRUE(screen_.loading_shown());
    server_.release_answers();
    if (c.text) {
      EXPECT_EQ(loop_.run_until_complete(submission), c.text) << c.answer;
    } else {
      EXPECT_THROW(loop_.run_until_complete(submission), DataFormatError);
    }
    // Checked for the throwing case too: the working flag and the loading dialog must be undone on
    // both ways out.
    EXPECT_FALSE(model.IsWorking());
    EXPECT_FALSE(screen_.loading_shown());
    EXPECT_TRUE(looks_like_time_stamp(record->ModifiedAt));
    // One record: this one, as it stood.
    auto sent = server_.submissions().back();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->Id, 12);
    EXPECT_EQ(sent[0]->Quantity, 4.0);
    EXPECT_EQ(sent[0]->ModifiedAt, record->ModifiedAt);
  }
  auto& dialogs = platform::dialogs::DialogService::instance();
  // One show and one hide for each of the four cases, the failing one included.
  EXPECT_EQ(dialogs.show_count(), 4u);
  EXPECT_EQ(dialogs.hide_count(), 4u);
}

TEST_F(ItemDetailTest, ACountedAndSubmittedItemShowsTheSuccessAlertAndLeaves) {
  auto record = make_record(12, "Hex bolt", 2.0, "Stainless");
  auto page = show_detail(record);
  EXPECT_EQ(quantity_text(*page), "2");
  ASSERT_TRUE(tap_icon("plus.png"));
  ASSERT_TRUE(tap_icon("plus.png"));
  ASSERT_TRUE(tap_icon("minus.png"));
  // The count went 2, 3, 4, 3. The last increase left 4 in Quantity and the decrease wrote 3 to
  // WholeQuantity, so the two fields differ from here on.
  EXPECT_EQ(quantity_text(*page), "3");
  EXPECT_EQ(record->Quantity, 4.0);
  EXPECT_EQ(record->WholeQuantity, 3);

  ASSERT_TRUE(screen_.tap_toolbar_item(kSubmitCaption));
  ASSERT_TRUE(run_until_alert());
  EXPECT_EQ(screen_.alert()->title, kSuccessAlertTitle);
  EXPECT_EQ(screen_.alert()->message, kSubmitSuccessMessage);
  EXPECT_EQ(screen_.alert()->cancel, kAlertButtonText);
  // The alert is still open: the page leaves only once it has been answered.
  EXPECT_EQ(shown_page(), page.get());
  ASSERT_EQ(server_.submissions().size(), 1u);
  EXPECT_EQ(server_.submissions()[0][0]->WholeQuantity, 3);

  ASSERT_TRUE(screen_.answer_alert());
  ASSERT_TRUE(run_until([&] { return shown_page() == root_.get(); }));
  EXPECT_EQ(root_->navigation().navigation_stack().size(), 1u);
}

TEST_F(ItemDetailTest, ARefusedOrFailedSubmissionShowsTheFailureAlertAndThePageStays) {
  // A Result of 0, an empty body and a body that is no answer at all must look the same to the
  // user, although the last one throws inside the model.
  for (const std::string answer : {R"({"Result":0})", "", "<html>502</html>"}) {
    auto page = show_detail(make_record(3, "Wing nut", 5.0));
    server_.set_submit_answer(answer);
    ASSERT_TRUE(screen_.tap_toolbar_item(kSubmitCaption));
    ASSERT_TRUE(run_until_alert()) << answer;
    EXPECT_EQ(screen_.alert()->title, kFailureAlertTitle) << answer;
    EXPECT_EQ(screen_.alert()->message, kSubmitFailureMessage);
    ASSERT_TRUE(screen_.answer_alert());
    // Gives a pop, if one had been started, time to run before the page is checked to have stayed.
    screen_.settle();
    EXPECT_EQ(shown_page(), page.get());
    EXPECT_EQ(quantity_text(*page), "5");
    EXPECT_FALSE(page->ViewModel()->IsWorking());
    EXPECT_FALSE(screen_.loading_shown());
    // Still usable.
    ASSERT_TRUE(tap_icon("plus.png"));
    EXPECT_EQ(quantity_text(*page), "6");
  }
}

TEST_F(ItemDetailTest, ASecondSubmitWhileOneRunsSendsNothingAndShowsNothing) {
  auto page = show_detail(make_record(3, "Wing nut", 5.0));
  // Keeps the first submission running while the second tap is made.
  server_.hold_answers();
  ASSERT_TRUE(screen_.tap_toolbar_item(kSubmitCaption));
  // Once the server has the request, the second tap is sure to fall within the first submission.
  ASSERT_TRUE(server_.wait_for_requests(testing::submit_path(), 1));
  auto stamp = page->ViewModel()->Item()->ModifiedAt;
  ASSERT_TRUE(screen_.tap_toolbar_item(kSubmitCaption));
  screen_.settle();
  EXPECT_FALSE(screen_.alert());
  EXPECT_EQ(page->ViewModel()->Item()->ModifiedAt, stamp);

  server_.release_answers();
  ASSERT_TRUE(run_until_alert());
  EXPECT_EQ(screen_.alert()->title, kSuccessAlertTitle);
  ASSERT_TRUE(screen_.answer_alert());
  ASSERT_TRUE(run_until([&] { return shown_page() == root_.get(); }));
  // A late second alert would show up here, before the counts below are taken.
  screen_.settle();
  EXPECT_FALSE(screen_.alert());
  EXPECT_EQ(server_.submissions().size(), 1u);
  EXPECT_EQ(platform::dialogs::DialogService::instance().show_count(), 1u);
}

TEST_F(ItemDetailTest, ThePageShowsTheRecordsTitleInItsTitleSummaryAndDetails) {
  auto record = make_record(12, "Hex bolt", 2.0, "Stainless");
  record->Barcode = "4006381333931";
  record->ModifiedAt = "2024-05-01 09:30:00";
  auto page = show_detail(record);
  EXPECT_EQ(page->title(), "Hex bolt");
  auto texts = testing::label_texts(*page);
  // The labels come in page order, captions and values alike, so a label that is added, lost or
  // moved fails the comparison.
  const std::vector<std::string> expected = {"Item",
                                             "Hex bolt",
                                             "Details: Stainless",  // header and summary
                                             "Title",
                                             "Hex bolt",
                                             "Details",
                                             "Stainless",
                                             "Barcode",
                                             "4006381333931",
                                             "Last counted",
                                             "2024-05-01 09:30:00",  // detail panel
                                             "Item number",
                                             "12",
                                             "Counted quantity",
                                             "2"};
  EXPECT_EQ(texts, expected);
  // The list above spells the captions out; these two lines tie them to the constants that the
  // page texts define.
  EXPECT_EQ(std::string(kTitleCaption), texts[3]);
  EXPECT_EQ(std::string(kDetailsCaption), texts[5]);
}

TEST_F(ItemDetailTest, SectionsAlternateWithThinLinesAndTheLightPanelsShareTheNamedColour) {
  auto page = show_detail(make_record(12, "Hex bolt"));
  EXPECT_EQ(page->background_color(), ui::Color::from_hex("#F0F0F0"));
  ASSERT_EQ(page->toolbar_items().count(), 1);
  EXPECT_EQ(page->toolbar_items().at(0)->text(), kSubmitCaption);
  auto sections = std::static_pointer_cast<ui::StackLayout>(page->content())->children().to_vector();
  ASSERT_EQ(sections.size(), 12u);
  // Content sits at the even indexes 0 to 10 and a thin line follows each at the odd indexes 1 to
  // 11.
  for (std::size_t i = 1; i < sections.size(); i += 2) {
    auto* line = dynamic_cast<ThinLineView1*>(sections[i].get());
    ASSERT_NE(line, nullptr) << "section " << i;
    // Only the lines after sections 0 and 4 have a margin; the other four have none.
    EXPECT_EQ(line->margin(), (i == 1 || i == 5) ? ui::Thickness(8, 0, 0, 0) : ui::Thickness()) << i;
  }
  for (std::size_t i : {0u, 6u, 10u}) {
    EXPECT_EQ(sections[i]->background_color(), kSharedColor) << "section " << i;
  }
  // Taken from the application's resources by name, so the test follows the resource instead of
  // repeating a colour value.
  auto white = app_->resources()->at("WhiteColor").as<ui::Color>();
  EXPECT_EQ(sections[2]->background_color(), white);
  EXPECT_EQ(sections[4]->background_color(), white);
}

TEST_F(ItemDetailTest, APageMadeWithoutARecordWorksOverAnEmptyOne) {
  root_ = std::make_shared<ui::ContentPage>();
  screen_.show(std::make_shared<ui::NavigationPage>(root_));
  auto page = std::make_shared<ItemDetailPage>();
  auto push = root_->navigation().push_async(page);
  ASSERT_TRUE(run_until([&] { return push.is_completed(); }));
  EXPECT_EQ(page->title(), "");
  // The captions are there without a record too, so the values keep their places: 1 and 4 are
  // where "Hex bolt" stands in the full list of the test above.
  auto texts = testing::label_texts(*page);
  EXPECT_EQ(texts[1], "");  // summary title
  EXPECT_EQ(texts[4], "");  // detail panel title
  EXPECT_EQ(quantity_text(*page), "0");
  // The quantity is already 0, so the tap changes nothing and WholeQuantity is still absent, not
  // 0.
  ASSERT_TRUE(tap_icon("minus.png"));
  EXPECT_EQ(quantity_text(*page), "0");
  EXPECT_FALSE(page->ViewModel()->Item()->WholeQuantity);
}

}  // namespace
}  // namespace varrowick
