#include "platform/uikit/window/list_rows.h"

#include <algorithm>

#include "platform/ui/layouts/content_view.h"

namespace platform::uikit::window {
namespace {

constexpr double kDefaultRowHeight = 44.0;

}  // namespace

std::vector<RowSlot> row_slots(const ui::ListView& list) {
  // As the list places its cells: one row after another, each of the fixed row height, or with uneven
  // rows as high as its view with its margins.
  const double fixed = list.row_height() > 0 ? static_cast<double>(list.row_height()) : kDefaultRowHeight;
  std::vector<RowSlot> slots;
  for (std::size_t i = 0; i < list.cells().size(); ++i) {
    const std::size_t row = list.first_cell_row() + i;
    double top = static_cast<double>(row) * fixed - list.scroll_y();
    double height = fixed;
    if (list.has_uneven_rows()) {
      auto* view_cell = dynamic_cast<ui::ViewCell*>(list.cells()[i].get());
      auto view = view_cell != nullptr ? view_cell->view() : nullptr;
      if (!view || view->height() < 0) {
        continue;
      }
      top = view->y() - view->margin().top;
      height = view->height() + view->margin().top + view->margin().bottom;
    }
    slots.push_back({row, top, top + height});
  }
  return slots;
}

double scroll_limit(const ui::ScrollView& view) {
  double content = 0;
  if (auto inner = view.content()) {
    content = inner->y() + inner->height() + inner->margin().bottom + view.padding().bottom;
  }
  return std::max(0.0, content - view.height());
}

}  // namespace platform::uikit::window
