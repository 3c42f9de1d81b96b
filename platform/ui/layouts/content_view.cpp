/*
 * Measures and places a single child inside padding, either within the space given or, for
 * scrolling, at its full length. Both views that hold content share the same helpers: padding is
 * taken off the constraints before the child is measured and added back to the result, and taken
 * off the bounds before the child is placed. Setting the content first runs a check that no
 * element becomes its own ancestor, and after the change moves the parent link from the old child
 * to the new one.
 */
#include "platform/ui/layouts/content_view.h"

#include <algorithm>
#include <limits>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/content_property_attribute.h"

namespace platform::ui {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// Without content the result is the padding alone. With 20 on each side and constraints of 100 by
// 50 the content is offered 60 by 10; a constraint of 30 offers it 0 instead of a negative length,
// and the result is then at least 40, more than the constraint.
Size measure_padded(View* content, Thickness pad, double width_constraint, double height_constraint) {
  Size inner;
  if (content != nullptr) {
    inner = measure_with_margin(*content, std::max(0.0, width_constraint - pad.horizontal()),
                                std::max(0.0, height_constraint - pad.vertical()));
  }
  return {inner.width + pad.horizontal(), inner.height + pad.vertical()};
}

Rect padded(const Rect& bounds, Thickness pad) {
  return {bounds.x + pad.left, bounds.y + pad.top, std::max(0.0, bounds.width - pad.horizontal()),
          std::max(0.0, bounds.height - pad.vertical())};
}

std::vector<std::shared_ptr<Element>> only(const std::shared_ptr<View>& content) {
  if (!content) {
    return {};
  }
  return {content};
}

}  // namespace

// The owner must be an Element, as the cast is not checked; keep this in mind when using the
// callback for another property.
void reparent_content(BindableObject& owner, const rtti::Value& old_value, const rtti::Value& new_value) {
  auto& parent = static_cast<Element&>(owner);
  // The old content is let go only while this owner is still its parent. If it has already been
  // given to another parent, clearing the link here would cut it off from its new place.
  if (auto old_content = value_as<std::shared_ptr<Element>>(old_value);
      old_content && old_content->real_parent() == &parent) {
    old_content->set_parent(nullptr);
  }
  if (auto new_content = value_as<std::shared_ptr<Element>>(new_value)) {
    new_content->set_parent(&parent);
  }
}

// Walks from the owner itself up to the root, so content equal to the owner is caught as well. It
// throws instead of returning false, to say why the value is refused. Null content passes without
// a walk.
bool accepts_content(BindableObject& owner, const rtti::Value& value) {
  auto content = value_as<std::shared_ptr<Element>>(value);
  for (const Element* at = &static_cast<const Element&>(owner); content && at != nullptr; at = at->parent()) {
    if (at == content.get()) {
      throw InvalidOperationError("an element cannot be its own ancestor");
    }
  }
  return true;
}

const BindablePropertyPtr ContentView::ContentProperty = bindable<ContentView, std::shared_ptr<View>>(
    "Content", nullptr,
    BindablePropertyOptions().with_changed(&reparent_content).with_validate(&accepts_content));
// Frame inherits this property, so its different default is chosen by the type of the object
// asking: 20 on each side for a frame, none for other content views.
const BindablePropertyPtr ContentView::PaddingProperty = bindable<ContentView, Thickness>(
    "Padding", Thickness(),
    BindablePropertyOptions().with_default_creator([](const BindableObject& bindable) -> rtti::Value {
      return rtti::object_cast<const Frame>(&bindable) != nullptr ? Thickness(20.0) : Thickness();
    }));

std::vector<std::shared_ptr<Element>> ContentView::logical_children() const {
  return only(content());
}

void ContentView::visit_logical_children(const std::function<void(Element&)>& visit) const {
  // The local pointer keeps the child alive during the visit, even if the callback replaces the
  // content. Visiting this way also avoids building the vector that logical_children() returns.
  if (auto held = content()) {
    visit(*held);
  }
}

Size ContentView::measure_content(double width_constraint, double height_constraint) {
  return measure_padded(content().get(), padding(), width_constraint, height_constraint);
}

void ContentView::arrange_content(const Rect& bounds) {
  if (auto view = content()) {
    place_in_slot(*view, padded(bounds, padding()));
  }
}

const BindablePropertyPtr Frame::BorderColorProperty = bindable<Frame, Color>("BorderColor", Color::Default);
const BindablePropertyPtr Frame::CornerRadiusProperty = bindable<Frame, double>("CornerRadius", -1.0);
const BindablePropertyPtr Frame::HasShadowProperty = bindable<Frame, bool>("HasShadow", true);

Frame::Frame() = default;

const BindablePropertyPtr ScrollView::ContentProperty = bindable<ScrollView, std::shared_ptr<View>>(
    "Content", nullptr,
    BindablePropertyOptions().with_changed(&reparent_content).with_validate(&accepts_content));
const BindablePropertyPtr ScrollView::OrientationProperty =
    bindable<ScrollView, ScrollOrientation>("Orientation", ScrollOrientation::Vertical);
const BindablePropertyPtr ScrollView::PaddingProperty =
    bindable<ScrollView, Thickness>("Padding", Thickness());

std::vector<std::shared_ptr<Element>> ScrollView::logical_children() const {
  return only(content());
}

Size ScrollView::measure_content(double width_constraint, double height_constraint) {
  // Each direction is tested by ruling out the other single one, so an orientation that is neither
  // Vertical nor Horizontal scrolls both ways.
  bool vertical = orientation() != ScrollOrientation::Horizontal;
  bool horizontal = orientation() != ScrollOrientation::Vertical;
  // The scrolling direction is measured without a bound to learn the full length. In a vertical
  // view given 300 by 600, content that needs 900 in height is measured at 300 by infinity, and
  // the view then asks for 600.
  Size wanted = measure_padded(content().get(), padding(), horizontal ? kUnbounded : width_constraint,
                               vertical ? kUnbounded : height_constraint);
  // A scroll view asks for no more than it is given: the rest scrolls.
  return {std::min(wanted.width, width_constraint), std::min(wanted.height, height_constraint)};
}

void ScrollView::arrange_content(const Rect& bounds) {
  auto view = content();
  if (!view) {
    return;
  }
  bool vertical = orientation() != ScrollOrientation::Horizontal;
  bool horizontal = orientation() != ScrollOrientation::Vertical;
  Rect inner = padded(bounds, padding());
  // Measured again because the space really given may differ from the constraints
  // measure_content() saw, and that method passes on only the cut-down size, not the full length
  // needed here.
  Size wanted =
      measure_with_margin(*view, horizontal ? kUnbounded : inner.width, vertical ? kUnbounded : inner.height);
  // The slot is never smaller than the visible area. With 300 by 600 inside the padding, content
  // 900 high gets a slot of 300 by 900, and content 200 high gets 300 by 600.
  place_in_slot(*view, {inner.x, inner.y, horizontal ? std::max(inner.width, wanted.width) : inner.width,
                        vertical ? std::max(inner.height, wanted.height) : inner.height});
}

PLATFORM_UI_REGISTER(ContentView) {
  PLATFORM_UI_CONTENT_PROPERTY("Content");
  type.base<View>().constructor();
}

PLATFORM_UI_REGISTER(Frame) {
  type.base<ContentView>().constructor();
}

PLATFORM_UI_REGISTER(ScrollView) {
  PLATFORM_UI_CONTENT_PROPERTY("Content");
  type.base<View>().constructor();
}

}  // namespace platform::ui
