/*
 * Places visible children one after another along one axis, in a measure pass and an arrange pass
 * that share the same helpers. Measuring adds up lengths along the axis and keeps the largest size
 * across it. Arranging measures the children again, shares spare length among those that expand,
 * then hands out slots in order. No sizes are kept between the passes, and a hidden child takes
 * neither length nor a gap.
 */
#include "platform/ui/layouts/stack_layout.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {
namespace {

// Given as the constraint along the stack, so children are asked for the length they want, not one
// cut to the space there is.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Straight from the stored items: a pass over a stack makes no list of its children.
template <class Visit>
void for_each_visible_child(const Layout& layout, Visit&& visit) {
  // Runs over the live items, so visit must not add or remove children of this layout.
  for (const auto& item : layout.children().items()) {
    auto* child = rtti::object_cast<View>(item.object_ptr());
    if (child != nullptr && child->is_visible()) {
      visit(*child);
    }
  }
}

// A child known to be visible, measured with its margin (measure_with_margin asks again whether it is).
Size measure_shown(View& child, double width_constraint, double height_constraint) {
  auto margin = child.margin();
  // The margin comes off the constraint and goes back onto the result, so callers deal in outer
  // sizes only. With 10 of width and a horizontal margin of 16 the child is measured at 0, not -6.
  Size size = child.measure(std::max(0.0, width_constraint - margin.horizontal()),
                            std::max(0.0, height_constraint - margin.vertical()));
  return {size.width + margin.horizontal(), size.height + margin.vertical()};
}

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
  std::size_t count = 0;
  for_each_visible_child(*this, [&](View& child) {
    Size size = vertical ? measure_shown(child, inner_width, kUnbounded)
                         : measure_shown(child, kUnbounded, inner_height);
    along += vertical ? size.height : size.width;
    across = std::max(across, vertical ? size.width : size.height);
    ++count;
  });
  // Gaps lie between children only: three children of 20 with a spacing of 6 give 60 + 12 = 72.
  // The test also keeps the unsigned count - 1 from wrapping round when nothing is visible.
  if (count > 1) {
    along += spacing() * static_cast<double>(count - 1);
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
  };
  std::vector<Wanted> wanted;
  wanted.reserve(children().items().size());
  double used = 0.0;
  for_each_visible_child(*this, [&](View& child) {
    Size size = vertical ? measure_shown(child, inner.width, kUnbounded)
                         : measure_shown(child, kUnbounded, inner.height);
    const double length = vertical ? size.height : size.width;
    wanted.push_back({&child, length});
    used += length;
  });
  double gap = spacing();
  if (wanted.size() > 1) {
    used += gap * static_cast<double>(wanted.size() - 1);
  }
  // Room to spare goes to the children that expand; asked only when there is some (a stack is mostly
  // placed in the length it asked for).
  double spare = std::max(0.0, (vertical ? inner.height : inner.width) - used);
  std::vector<bool> expands;
  int expanding = 0;
  if (spare > 0.0) {
    expands.reserve(wanted.size());
    for (const Wanted& next : wanted) {
      expands.push_back(
          (vertical ? next.child->vertical_options() : next.child->horizontal_options()).expands);
      expanding += expands.back() ? 1 : 0;
    }
  }
  // Lengths are never cut to fit: when the children want more than there is, spare is zero and the
  // later slots run past the inner edge.
  double position = vertical ? inner.y : inner.x;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    // The test of expanding has to come first, since expands stays empty when there is no spare
    // length and must not be indexed then.
    const bool grows = expanding > 0 && expands[i];
    // Spare length is split evenly, whatever each child asked for. In a height of 100, children of
    // 30 and 40 with a gap of 6 use 76; if both expand, each gets 12 more and they end at 42 + 6 +
    // 52 = 100.
    double length = wanted[i].length + (grows ? spare / expanding : 0.0);
    Rect slot = vertical ? Rect{inner.x, position, inner.width, length}
                         : Rect{position, inner.y, length, inner.height};
    place_in_slot(*wanted[i].child, slot);
    position += length + gap;
  }
}

PLATFORM_UI_REGISTER(StackLayout) {
  type.base<Layout>().constructor();
}

}  // namespace platform::ui
