#include "platform/ui/views/detail/row_offsets.h"

#include <utility>

namespace platform::ui::detail {

void RowOffsets::assign(std::vector<double> heights) {
  heights_ = std::move(heights);
  std::size_t count = heights_.size();
  tree_.assign(count + 1, 0.0);
  total_ = 0.0;
  // Linear build: each node adds its sum to its parent once.
  for (std::size_t i = 1; i <= count; ++i) {
    tree_[i] += heights_[i - 1];
    total_ += heights_[i - 1];
    std::size_t parent = i + (i & (~i + 1));
    if (parent <= count) {
      tree_[parent] += tree_[i];
    }
  }
}

void RowOffsets::set_height(std::size_t row, double height) {
  double delta = height - heights_[row];
  if (delta == 0.0) {
    return;
  }
  heights_[row] = height;
  total_ += delta;
  for (std::size_t i = row + 1; i < tree_.size(); i += i & (~i + 1)) {
    tree_[i] += delta;
  }
}

void RowOffsets::insert(std::size_t row, std::size_t count, double height) {
  if (row < heights_.size()) {
    std::vector<double> heights;
    heights.reserve(heights_.size() + count);
    heights.insert(heights.end(), heights_.begin(), heights_.begin() + static_cast<std::ptrdiff_t>(row));
    heights.insert(heights.end(), count, height);
    heights.insert(heights.end(), heights_.begin() + static_cast<std::ptrdiff_t>(row), heights_.end());
    assign(std::move(heights));
    return;
  }
  if (tree_.empty()) {
    tree_.push_back(0.0);  // the tree is 1-based
  }
  for (std::size_t k = 0; k < count; ++k) {
    // Node i sums the rows (i - lowbit(i), i]: the new row and the rows before it in that range.
    std::size_t i = heights_.size() + 1;
    std::size_t low = i - (i & (~i + 1));
    heights_.push_back(height);
    tree_.push_back(height + top(i - 1) - top(low));
    total_ += height;
  }
}

double RowOffsets::top(std::size_t row) const {
  double sum = 0.0;
  for (std::size_t i = row; i > 0; i -= i & (~i + 1)) {
    sum += tree_[i];
  }
  return sum;
}

std::size_t RowOffsets::row_at(double y) const {
  std::size_t count = heights_.size();
  if (count == 0) {
    return 0;
  }
  // Walk down the tree: the largest prefix whose sum stays at or below y.
  std::size_t step = 1;
  while (step * 2 <= count) {
    step *= 2;
  }
  std::size_t position = 0;
  // A row that starts exactly at y covers it, though sums taken in another order may differ slightly.
  double remaining = y + 1e-9;
  for (; step > 0; step /= 2) {
    std::size_t next = position + step;
    if (next <= count && tree_[next] <= remaining) {
      position = next;
      remaining -= tree_[next];
    }
  }
  return position < count ? position : count - 1;
}

}  // namespace platform::ui::detail
