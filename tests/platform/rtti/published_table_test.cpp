/*
 * Fills a fixed table of 16 slots with more keys than it can hold and checks that exactly the
 * accepted ones are found again. Keys are the addresses of array elements; the numbers stored
 * there play no part.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "platform/rtti/published_table.h"

namespace platform::rtti {
namespace {

// Neighbouring keys, as the objects of one library lie in memory, crowd the same slots.
const std::array<int, 64> kKeys{};

TEST(PublishedTableTest, AKeyIsFoundWithItsValueExactlyWhenThePutTookIt) {
  PublishedTable<int, long, 16, 3> bounded;
  PublishedTable<int, long, 16> unbounded;
  std::size_t taken_bounded = 0;
  std::size_t taken_unbounded = 0;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (bounded.put(&kKeys[i], static_cast<long>(i))) {
      ++taken_bounded;
    }
    if (unbounded.put(&kKeys[i], static_cast<long>(i))) {
      ++taken_unbounded;
    }
  }
  EXPECT_EQ(taken_unbounded, 16U);  // every slot, and then nothing more
  // With the extra argument of 3 the table may refuse a key while slots are still free, so only a
  // range is certain.
  EXPECT_GT(taken_bounded, 0U);
  EXPECT_LE(taken_bounded, 16U);

  std::size_t found_bounded = 0;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    long value = -1;
    if (bounded.find(&kKeys[i], value)) {
      EXPECT_EQ(value, static_cast<long>(i));
      ++found_bounded;
    }
  }
  // The loop skips keys it cannot find, so this count is what would reveal a lost one.
  EXPECT_EQ(found_bounded, taken_bounded);
}

TEST(PublishedTableTest, AValuePutAgainReplacesTheOldOne) {
  PublishedTable<int, long, 8, 2> table;
  ASSERT_TRUE(table.put(&kKeys[0], 1));
  ASSERT_TRUE(table.put(&kKeys[0], 2));
  long value = 0;
  ASSERT_TRUE(table.find(&kKeys[0], value));
  EXPECT_EQ(value, 2);
  EXPECT_FALSE(table.find(&kKeys[1], value));
}

}  // namespace
}  // namespace platform::rtti
