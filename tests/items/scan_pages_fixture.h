#pragma once
// What the barcode pages' tests add to the item pages' fixture: the last loaded list set through the
// item list's load, and the shared photographs with what they decode to.

#include <string>

#include "items/viewmodels/items_view_model.h"
#include "tests/items/item_pages_fixture.h"
#include "tests/support/photographs.h"

namespace varrowick::testing {

// The row of expected.tsv for the photograph of that file name (ADD_FAILURE and an empty row for none).
::tests::scanner::Photograph photograph(const std::string& file_name);

// A record with a barcode, as the stock server lists it.
ItemRecordPtr barcoded_record(std::int32_t id, std::optional<std::string> title,
                              std::optional<std::string> barcode,
                              std::optional<std::string> details = std::nullopt);

class ScanPagesFixture : public ItemPagesFixture {
 protected:
  // Makes `records` the last loaded list, through a successful load of the item list.
  void load_shared_items(ItemList records);
};

}  // namespace varrowick::testing
