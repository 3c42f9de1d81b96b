// A list's row offsets as rows are appended one at a time (a load adds its records so) or inserted
// elsewhere: every top and every look-up by position agrees with plain sums.

#include "platform/ui/views/detail/row_offsets.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform::ui::detail {
namespace {

void expect_matches(const RowOffsets& offsets, const std::vector<double>& heights) {
  ASSERT_EQ(offsets.size(), heights.size());
  double sum = 0.0;
  for (std::size_t row = 0; row < heights.size(); ++row) {
    ASSERT_NEAR(offsets.top(row), sum, 1e-9) << "row " << row;
    ASSERT_EQ(offsets.row_at(sum + heights[row] / 2), row);
    sum += heights[row];
  }
  EXPECT_NEAR(offsets.total(), sum, 1e-9);
}

TEST(RowOffsetsTest, AppendedAndInsertedRowsKeepTopsAndLookUpsRight) {
  RowOffsets offsets;
  std::vector<double> heights;
  for (std::size_t i = 0; i < 300; ++i) {
    double height = 20.0 + static_cast<double>(i % 7) * 10.0;
    offsets.insert(offsets.size(), 1, height);
    heights.push_back(height);
  }
  expect_matches(offsets, heights);
  offsets.insert(offsets.size(), 5, 44.0);
  heights.insert(heights.end(), 5, 44.0);
  offsets.insert(17, 3, 80.0);
  heights.insert(heights.begin() + 17, 3, 80.0);
  offsets.set_height(100, 33.0);
  heights[100] = 33.0;
  expect_matches(offsets, heights);
}

}  // namespace
}  // namespace platform::ui::detail
