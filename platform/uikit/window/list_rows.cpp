#include "platform/uikit/window/list_rows.h"

#include <algorithm>

#include "platform/ui/layouts/content_view.h"

namespace platform::uikit::window {
namespace {

constexpr double kDefaultRowHeight = 44.0;

}  // namespace

std::vector<RowSlot> row_slots(const ui::ListView& list) {
  // As the list lays its rows out: one after another, each of the fixed row height, or with uneven rows
  // as high as its view with its margins.
  const double fixed = list.row_height() > 0 ? static_cast<double>(list.row_height()) : kDefaultRowHeight;
  std::vector<RowSlot> slots;
  double top = 0;
  for (const auto& cell : list.cells()) {
    double height = fixed;
    if (list.has_uneven_rows()) {
      auto* view_cell = dynamic_cast<ui::ViewCell*>(cell.get());
      auto view = view_cell != nullptr ? view_cell->view() : nullptr;
      if (view && view->height() > 0) {
        height = view->height() + view->margin().top + view->margin().bottom;
      }
    }
    slots.push_back({top, top + height});
    top += height;
  }
  return slots;
}

double scroll_limit(const ui::VisualElement& view) {
  double content = 0;
  if (auto* list = dynamic_cast<const ui::ListView*>(&view)) {
    auto slots = row_slots(*list);
    content = slots.empty() ? 0 : slots.back().bottom;
  } else if (auto* scroll = dynamic_cast<const ui::ScrollView*>(&view)) {
    if (auto inner = scroll->content()) {
      content = inner->y() + inner->height() + inner->margin().bottom + scroll->padding().bottom;
    }
  }
  return std::max(0.0, content - view.height());
}

}  // namespace platform::uikit::window
