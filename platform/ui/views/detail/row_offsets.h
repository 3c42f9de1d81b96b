#pragma once
// RowOffsets: the heights of a list's rows and where each row starts, kept in a Fenwick tree so that
// changing one row's height, finding a row's top and finding the row at a scroll position each take
// logarithmic time however many rows the list has.

#include <cstddef>
#include <vector>

namespace platform::ui::detail {

class RowOffsets {
 public:
  // `count` rows of height `estimate` each.
  void reset(std::size_t count, double estimate) { assign(std::vector<double>(count, estimate)); }
  void assign(std::vector<double> heights);

  std::size_t size() const { return heights_.size(); }
  double height(std::size_t row) const { return heights_[row]; }
  void set_height(std::size_t row, double height);
  // `count` rows of height `height` before `row` (row == size() appends, in logarithmic time per row;
  // elsewhere the tree is built again).
  void insert(std::size_t row, std::size_t count, double height);
  // The top of `row` (the total height for row == size()).
  double top(std::size_t row) const;
  double total() const { return total_; }
  // The row that covers `y` (the last row for y at or past the end; 0 for an empty list).
  std::size_t row_at(double y) const;

 private:
  std::vector<double> heights_;
  std::vector<double> tree_;  // 1-based Fenwick sums of heights_
  double total_ = 0.0;
};

}  // namespace platform::ui::detail
