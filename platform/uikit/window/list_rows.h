#pragma once
// Where a list's rows lie, relative to the list, and how far its content reaches: the painter draws from
// it and the window scrolls by it.

#include <vector>

#include "platform/ui/layouts/content_view.h"
#include "platform/ui/views/list_view.h"

namespace platform::uikit::window {

// A row that has a cell now: its index among the list's rows and where it lies, relative to the list's
// top as the list scrolled it.
struct RowSlot {
  std::size_t row = 0;
  double top = 0;
  double bottom = 0;
};

// One slot per cell, in row order.
std::vector<RowSlot> row_slots(const ui::ListView& list);
// How far a scroll view may scroll down: its content's height less its own (never below 0).
double scroll_limit(const ui::ScrollView& view);

}  // namespace platform::uikit::window
