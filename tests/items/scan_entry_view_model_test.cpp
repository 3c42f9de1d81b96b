// The scan entry view model: counting only with a found item that has a reference id, the count carried
// from item to item, and the submission of the found item, one at a time.

#include <gtest/gtest.h>

#include <string>

#include "core/data/data_format_error.h"
#include "items/viewmodels/scan_entry_view_model.h"
#include "tests/items/item_pages_fixture.h"

namespace varrowick {
namespace {

namespace ui = platform::ui;

// The id and title stay fixed, so the cases differ only in the reference id; nullopt leaves the
// record without one.
ItemRecordPtr scanned_record(std::optional<std::int32_t> reference_id) {
  auto record = testing::make_record(1, "Hex bolt");
  record->ReferenceId = reference_id;
  return record;
}

// '+' increase, '-' decrease.
void count(ScanEntryViewModel& model, const std::string& steps) {
  for (char step : steps) {
    (step == '+' ? model.IncreaseCommand() : model.DecreaseCommand())->execute({});
  }
}

TEST(ScanEntryViewModelTest, CountsOnlyAFoundItemWithAReferenceId) {
  struct Case {
    const char* what;
    bool has_item;
    std::optional<std::int32_t> reference_id;
    std::string steps;
    double quantity;
    std::optional<double> record_quantity;
    std::optional<std::int32_t> record_whole;
    int notifications;
  };
  // In the "usable" case the steps "++-" take the model through 1, 2 and 1, with one notification
  // each. The record is then expected to hold Quantity 2.0 and WholeQuantity 1, so the two fields
  // need not agree after a decrease. A decrease at 0 neither notifies nor writes to the record.
  const Case cases[] = {
      {"no item", false, {}, "+-", 0.0, {}, {}, 0},
      {"no reference id", true, {}, "++-", 0.0, {}, {}, 0},
      {"reference id 0", true, 0, "++-", 0.0, {}, {}, 0},
      {"usable", true, 7, "++-", 1.0, 2.0, 1, 3},
      {"usable, down at 0", true, 7, "-", 0.0, {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScanEntryViewModel model;
    // Built even for the "no item" case, so that the checks on the record below also show it was
    // left untouched.
    auto record = scanned_record(c.reference_id);
    if (c.has_item) {
      model.SetItem(record);
    }
    int notifications = 0;
    // Subscribed after SetItem, so only what the steps raise is counted.
    model.add_property_changed(std::make_shared<const ui::PropertyChangedHandler>(
        [&](platform::rtti::Object&, const ui::PropertyChangedEventArgs& args) {
          notifications += args.property_name() == ScanEntryViewModel::kQuantityPropertyName ? 1 : 0;
        }));
    count(model, c.steps);
    EXPECT_EQ(model.Quantity(), c.quantity);
    EXPECT_EQ(record->Quantity, c.record_quantity);
    EXPECT_EQ(record->WholeQuantity, c.record_whole);
    EXPECT_EQ(notifications, c.notifications);
    // The record is titled "Hex bolt", yet the title stays empty: setting an item does not fill it
    // in.
    EXPECT_EQ(model.Title(), "");
  }
}

TEST(ScanEntryViewModelTest, TheCountCarriesOverToTheNextFoundItem) {
  ScanEntryViewModel model;
  auto first = scanned_record(7);
  auto second = scanned_record(8);
  model.SetItem(first);
  count(model, "+++");
  model.SetItem(second);
  EXPECT_EQ(model.Quantity(), 3.0);
  // The carried 3 becomes 4 and goes to the second record only; the first keeps the 3 it was last
  // given.
  count(model, "+");
  EXPECT_EQ(second->Quantity, 4.0);
  EXPECT_EQ(first->Quantity, 3.0);
}

TEST(ScanEntryViewModelTest, TitleAndDetailsNotifyOnlyWhenTheyChange) {
  ScanEntryViewModel model;
  std::vector<std::string> names;
  model.add_property_changed(std::make_shared<const ui::PropertyChangedHandler>(
      [&](platform::rtti::Object&, const ui::PropertyChangedEventArgs& args) {
        names.push_back(args.property_name());
      }));
  // The exact comparison below also requires that setting an item raises no notification here.
  model.SetItem(scanned_record(7));
  model.SetItemTitle("Hex bolt");
  model.SetItemTitle("Hex bolt");
  model.SetItemDetails("Stainless");
  EXPECT_EQ(names, (std::vector<std::string>{"ItemTitle", "ItemDetails"}));
}

class ScanEntrySubmitTest : public testing::ItemPagesFixture {};

TEST_F(ScanEntrySubmitTest, NothingIsSentWithoutAUsableItemOrWhileASubmissionRuns) {
  ScanEntryViewModel model;
  EXPECT_EQ(loop_.run_until_complete(model.ExecuteRequestAsync()), std::nullopt);
  // An id of 0 is present but not usable. The unset ModifiedAt below shows that a refused item is
  // not stamped.
  auto unusable = scanned_record(0);
  model.SetItem(unusable);
  EXPECT_EQ(loop_.run_until_complete(model.ExecuteRequestAsync()), std::nullopt);
  EXPECT_FALSE(unusable->ModifiedAt);
  EXPECT_TRUE(server_.submissions().empty());

  auto record = scanned_record(7);
  model.SetItem(record);
  count(model, "++");
  // Must come before the first submission; otherwise its answer could arrive before the second
  // attempt and nothing would overlap.
  server_.hold_answers();
  auto first = model.ExecuteRequestAsync();
  // Checked before the loop is run again: the call itself has already marked the model as working
  // and stamped the record.
  EXPECT_TRUE(model.IsWorking());
  auto stamp = record->ModifiedAt;
  EXPECT_TRUE(stamp);
  EXPECT_EQ(loop_.run_until_complete(model.ExecuteRequestAsync()), std::nullopt);
  server_.release_answers();
  EXPECT_EQ(loop_.run_until_complete(first), "1");
  // ASSERT rather than EXPECT, because the lines below index into the list.
  ASSERT_EQ(server_.submissions().size(), 1u);
  ASSERT_EQ(server_.submissions()[0].size(), 1u);
  EXPECT_EQ(server_.submissions()[0][0]->ReferenceId, 7);
  EXPECT_EQ(server_.submissions()[0][0]->Quantity, 2.0);
  EXPECT_EQ(server_.submissions()[0][0]->ModifiedAt, stamp);
}

TEST_F(ScanEntrySubmitTest, AFailedSubmissionStampsTheItemAndLeavesTheModelIdle) {
  ScanEntryViewModel model;
  auto record = scanned_record(7);
  model.SetItem(record);
  // The double still answers with status 200, so the failure comes from a body that is not JSON,
  // not from the HTTP status.
  server_.set_submit_answer("<html>502</html>");
  auto submission = model.ExecuteRequestAsync();
  EXPECT_THROW(loop_.run_until_complete(submission), DataFormatError);
  EXPECT_TRUE(record->ModifiedAt);
  EXPECT_FALSE(model.IsWorking());
  EXPECT_FALSE(screen_.loading_shown());
}

}  // namespace
}  // namespace varrowick
