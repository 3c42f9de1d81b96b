#pragma once
// Where a list's rows lie, relative to the list, and how far its content reaches: the painter draws from
// it and the window scrolls by it.

#include <vector>

#include "platform/ui/views/list_view.h"

namespace platform::uikit::window {

struct RowSlot {
  double top = 0;
  double bottom = 0;
};

// One slot per cell, in order; a cell without a view takes no height.
std::vector<RowSlot> row_slots(const ui::ListView& list);
// How far a list or scroll view may scroll down: its content's height less its own (never below 0).
double scroll_limit(const ui::VisualElement& view);

}  // namespace platform::uikit::window
