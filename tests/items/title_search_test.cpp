// Lower-casing for the searches: ASCII and other letters, the same whatever the locale, with bytes that are
// not UTF-8 kept; and which records a search text finds.

#include "items/viewmodels/title_search.h"

#include <gtest/gtest.h>

#include "tests/items/item_pages_fixture.h"

namespace varrowick {
namespace {

TEST(TitleSearchTest, LowerCasesLettersOfAnyScriptAndKeepsEverythingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"Hex BOLT m6", "hex bolt m6"},
      {"CRÈME BRÛLÉE", "crème brûlée"},
      {"ΣΟΦΙΑ Straße", "σοφια straße"},
      {"ПРИВЕТ", "привет"},
      {"№ 5 / 10%", "№ 5 / 10%"},
      {std::string("bad \xC3 byte \xFF end \xE2\x82"), std::string("bad \xC3 byte \xFF end \xE2\x82")},
      {"", ""},
  };
  for (const auto& [text, lower] : cases) {
    EXPECT_EQ(lower_case(text), lower) << text;
  }
}

TEST(TitleSearchTest, FindsTitlesContainingTheTextInOrderAndNeverAnUntitledRecord) {
  ItemList records = {testing::make_record(1, "Wing NUT"), testing::make_record(2, std::nullopt),
                      testing::make_record(3, "Nut driver"), testing::make_record(4, "")};
  auto ids = [](const ItemList& found) {
    std::vector<std::int32_t> out;
    for (const auto& record : found) {
      out.push_back(*record->Id);
    }
    return out;
  };
  EXPECT_EQ(ids(records_with_title_containing(records, "nUt")), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(ids(records_with_title_containing(records, "")), (std::vector<std::int32_t>{1, 3, 4}));
  EXPECT_TRUE(records_with_title_containing(records, "bolt").empty());
}

}  // namespace
}  // namespace varrowick
