#include "platform/ui/views/view.h"

#include <algorithm>
#include <array>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/views/gestures.h"

namespace platform::ui {

const BindablePropertyPtr View::MarginProperty = bindable<View, Thickness>("Margin", Thickness());
namespace {

// The options boxed once each: a view's default is read in every layout pass, and boxed values are never
// changed, so every view can share them.
const rtti::Value& boxed(LayoutOptions options) {
  static const auto kTable = [] {
    std::array<rtti::Value, 8> values;
    for (std::size_t i = 0; i < values.size(); ++i) {
      values[i] = rtti::Value(LayoutOptions(static_cast<LayoutAlignment>(i / 2), i % 2 == 1));
    }
    return values;
  }();
  return kTable[static_cast<std::size_t>(options.alignment) * 2 + (options.expands ? 1 : 0)];
}

BindablePropertyOptions layout_options_default() {
  return BindablePropertyOptions().with_default_creator([](const BindableObject& bindable) {
    auto* view = rtti::object_cast<const View>(&bindable);
    return boxed(view != nullptr ? view->default_layout_options() : LayoutOptions::Fill);
  });
}

}  // namespace

const BindablePropertyPtr View::HorizontalOptionsProperty =
    bindable<View, LayoutOptions>("HorizontalOptions", LayoutOptions::Fill, layout_options_default());
const BindablePropertyPtr View::VerticalOptionsProperty =
    bindable<View, LayoutOptions>("VerticalOptions", LayoutOptions::Fill, layout_options_default());

View::View() = default;
View::~View() = default;

const std::shared_ptr<ElementCollection<GestureRecognizer>>& View::gesture_recognizers_ptr() const {
  if (!gesture_recognizers_) {
    // The view is never const itself: only this accessor is, and the collection belongs to the view.
    gesture_recognizers_ = std::make_shared<ElementCollection<GestureRecognizer>>(const_cast<View&>(*this));
  }
  return gesture_recognizers_;
}

void View::for_each_context_child(const std::function<void(Element&)>& visit) const {
  VisualElement::for_each_context_child(visit);
  if (!gesture_recognizers_ || gesture_recognizers_->empty()) {
    return;
  }
  for (const auto& gesture : gesture_recognizers_->to_vector()) {
    if (gesture) {
      visit(*gesture);
    }
  }
}

Size measure_with_margin(View& view, double width_constraint, double height_constraint) {
  if (!view.is_visible()) {
    return {};
  }
  auto margin = view.margin();
  Size size = view.measure(std::max(0.0, width_constraint - margin.horizontal()),
                           std::max(0.0, height_constraint - margin.vertical()));
  return {size.width + margin.horizontal(), size.height + margin.vertical()};
}

namespace {

// Start and length of a view along one direction of its slot.
std::pair<double, double> fit(LayoutAlignment alignment, double slot_start, double slot_length,
                              double wanted) {
  double length = alignment == LayoutAlignment::Fill ? slot_length : std::min(wanted, slot_length);
  length = std::max(0.0, length);
  switch (alignment) {
    case LayoutAlignment::Center:
      return {slot_start + (slot_length - length) / 2.0, length};
    case LayoutAlignment::End:
      return {slot_start + slot_length - length, length};
    case LayoutAlignment::Start:
    case LayoutAlignment::Fill:
      break;
  }
  return {slot_start, length};
}

}  // namespace

void place_in_slot(View& view, const Rect& slot) {
  // Each value once: every read is a look-up in the view's store.
  auto margin = view.margin();
  auto horizontal = view.horizontal_options().alignment;
  auto vertical = view.vertical_options().alignment;
  Rect inner{slot.x + margin.left, slot.y + margin.top, std::max(0.0, slot.width - margin.horizontal()),
             std::max(0.0, slot.height - margin.vertical())};
  // A view that fills its slot both ways takes the slot whatever size it wants: it is not measured here.
  Size wanted;
  if (horizontal != LayoutAlignment::Fill || vertical != LayoutAlignment::Fill) {
    wanted = view.measure(inner.width, inner.height);
  }
  // A size request is what the view asks for when it is measured: a filling view takes its whole slot
  // whatever it asked for, as a view aligned within its slot keeps the size it asked for.
  auto [x, width] = fit(horizontal, inner.x, inner.width, wanted.width);
  auto [y, height] = fit(vertical, inner.y, inner.height, wanted.height);
  view.layout({x, y, width, height});
}

using GestureRecognizerCollection = ElementCollection<GestureRecognizer>;
PLATFORM_UI_REGISTER_ELEMENT_COLLECTION(GestureRecognizerCollection,
                                        "Platform.Ui.ElementCollection<Platform.Ui.GestureRecognizer>",
                                        "Platform.Ui")

PLATFORM_UI_REGISTER(View) {
  type.base<VisualElement>().constructor().property("GestureRecognizers", &View::gesture_recognizers_ptr);
}

}  // namespace platform::ui
