/*
 * Looks up photograph rows by file name, builds records with a barcode, and fills the last loaded
 * list through a real load against the server double.
 */
#include "tests/items/scan_pages_fixture.h"

#include <gtest/gtest.h>

namespace varrowick::testing {

::tests::scanner::Photograph photograph(const std::string& file_name) {
  for (auto& row : ::tests::scanner::photographs()) {
    if (row.path.filename() == file_name) {
      return row;
    }
  }
  ADD_FAILURE() << file_name << " is not in expected.tsv";
  return {};
}

ItemRecordPtr barcoded_record(std::int32_t id, std::optional<std::string> title,
                              std::optional<std::string> barcode, std::optional<std::string> details) {
  auto record = make_record(id, std::move(title), std::nullopt, std::move(details));
  // Derived from the id, so record 3 gets 103, which differs from its id and is not 0.
  record->ReferenceId = 100 + id;
  record->Barcode = std::move(barcode);
  return record;
}

void ScanPagesFixture::load_shared_items(ItemList records) {
  server_.set_items(std::move(records));
  auto model = std::make_shared<ItemsViewModel>();
  loop_.run_until_complete(model->LoadItemsAsync());
  EXPECT_EQ(server_.list_requests(), 1u);
  // Clears the request just counted, so a test's own counts start at zero.
  server_.reset();
}

}  // namespace varrowick::testing
