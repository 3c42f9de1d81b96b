// The demo items carry the barcodes the scanner reads from the barcode photographs.

#include "server/demo_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace varrowick {
namespace {

TEST(DemoDataTest, EveryBarcodeThePhotographsGiveBelongsToOneDemoItem) {
  // A multiset keeps duplicates, so a barcode shared by two items counts 2 and fails the check for
  // exactly one.
  std::multiset<std::string> barcodes;
  std::set<std::int32_t> ids;
  for (const auto& item : server::demo_items()) {
    barcodes.insert(item->Barcode.value_or(""));
    ids.insert(item->Id.value_or(0));
    EXPECT_NE(item->ReferenceId.value_or(0), 0) << "the scan entry page counts only items with a reference";
  }
  // The set drops repeated ids, so equal sizes mean that no two items share one.
  EXPECT_EQ(ids.size(), server::demo_items().size());

  std::ifstream table(VARROWICK_TESTDATA_DIR "/barcodes/expected.tsv");
  ASSERT_TRUE(table);
  int decoded_codes = 0;
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string file, printed, decoded;
    std::getline(fields, file, '\t');
    std::getline(fields, printed, '\t');
    std::getline(fields, decoded, '\t');
    // Comment lines and rows with an empty third field, where nothing was decoded, are passed
    // over.
    if (line.starts_with("#") || decoded.empty()) {
      continue;
    }
    ++decoded_codes;
    EXPECT_EQ(barcodes.count(decoded), 1u) << file << ": " << decoded;
  }
  // Guards against a table whose rows are all skipped, which would otherwise pass without checking
  // anything.
  EXPECT_GT(decoded_codes, 10);
}

}  // namespace
}  // namespace varrowick
