#include "platform/ui/layouts/stack_layout.h"

#include <algorithm>
#include <limits>

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

}  // namespace

const BindablePropertyPtr StackLayout::OrientationProperty =
    bindable<StackLayout, StackOrientation>("Orientation", StackOrientation::Vertical);
const BindablePropertyPtr StackLayout::SpacingProperty = bindable<StackLayout, double>("Spacing", 6.0);

Size StackLayout::measure_content(double width_constraint, double height_constraint) {
  auto pad = padding();
  bool vertical = orientation() == StackOrientation::Vertical;
  double inner_width = std::max(0.0, width_constraint - pad.horizontal());
  double inner_height = std::max(0.0, height_constraint - pad.vertical());
  double along = 0.0;
  double across = 0.0;
  auto children = visible_children();
  for (auto* child : children) {
    Size size = vertical ? measure_with_margin(*child, inner_width, kUnbounded)
                         : measure_with_margin(*child, kUnbounded, inner_height);
    along += vertical ? size.height : size.width;
    across = std::max(across, vertical ? size.width : size.height);
  }
  if (children.size() > 1) {
    along += spacing() * static_cast<double>(children.size() - 1);
  }
  return vertical ? Size{across + pad.horizontal(), along + pad.vertical()}
                  : Size{along + pad.horizontal(), across + pad.vertical()};
}

void StackLayout::arrange_content(const Rect& bounds) {
  auto pad = padding();
  bool vertical = orientation() == StackOrientation::Vertical;
  Rect inner{bounds.x + pad.left, bounds.y + pad.top, std::max(0.0, bounds.width - pad.horizontal()),
             std::max(0.0, bounds.height - pad.vertical())};
  // What each visible child wants along the stack, in one list made for the pass.
  struct Wanted {
    View* child;
    double length;
    bool expands;
  };
  auto children = visible_children();
  std::vector<Wanted> wanted;
  wanted.reserve(children.size());
  double used = 0.0;
  int expanding = 0;
  for (auto* child : children) {
    Size size = vertical ? measure_with_margin(*child, inner.width, kUnbounded)
                         : measure_with_margin(*child, kUnbounded, inner.height);
    const double length = vertical ? size.height : size.width;
    const bool expands = (vertical ? child->vertical_options() : child->horizontal_options()).expands;
    wanted.push_back({child, length, expands});
    used += length;
    expanding += expands ? 1 : 0;
  }
  if (children.size() > 1) {
    used += spacing() * static_cast<double>(children.size() - 1);
  }
  double spare = std::max(0.0, (vertical ? inner.height : inner.width) - used);
  double position = vertical ? inner.y : inner.x;
  double gap = spacing();
  for (const Wanted& next : wanted) {
    double length = next.length + (next.expands && expanding > 0 ? spare / expanding : 0.0);
    Rect slot = vertical ? Rect{inner.x, position, inner.width, length}
                         : Rect{position, inner.y, length, inner.height};
    place_in_slot(*next.child, slot);
    position += length + gap;
  }
}

PLATFORM_UI_REGISTER(StackLayout) {
  type.base<Layout>().constructor();
}

}  // namespace platform::ui
