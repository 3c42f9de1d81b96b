#pragma once
// VisualElement: an element that takes space on screen: size requests, background colour, visibility,
// opacity (with a fade animation), focus, its own resources, and the bounds the layout pass gives it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/tasks/task.h"
#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/elements/navigable_element.h"
#include "platform/ui/elements/owned_resources.h"
#include "platform/ui/values/color.h"
#include "platform/ui/values/geometry.h"

namespace platform::ui {

class ResourceDictionary;

// Maps animation progress 0..1 to eased progress 0..1.
using Easing = std::function<double(double)>;
double linear_easing(double progress);

class VisualElement : public NavigableElement {
  PLATFORM_RTTI_OBJECT(VisualElement)
 public:
  VisualElement();
  ~VisualElement() override;

  PLATFORM_UI_BINDABLE(Color, BackgroundColor, background_color);
  // -1: no request.
  PLATFORM_UI_BINDABLE(double, WidthRequest, width_request);
  PLATFORM_UI_BINDABLE(double, HeightRequest, height_request);
  PLATFORM_UI_BINDABLE(bool, IsVisible, is_visible);
  PLATFORM_UI_BINDABLE(bool, IsEnabled, is_enabled);
  // 0..1 (values outside are clamped).
  PLATFORM_UI_BINDABLE_GETTER(double, Opacity, opacity);
  void set_opacity(double value) { set_value(OpacityProperty, std::clamp(value, 0.0, 1.0)); }

  // The bounds the layout pass gives (read-only; -1 before the first layout).
  PLATFORM_UI_BINDABLE_GETTER(double, X, x);
  PLATFORM_UI_BINDABLE_GETTER(double, Y, y);
  PLATFORM_UI_BINDABLE_GETTER(double, Width, width);
  PLATFORM_UI_BINDABLE_GETTER(double, Height, height);
  Rect bounds() const { return {x(), y(), width(), height()}; }

  // The resources, made on first use.
  std::shared_ptr<ResourceDictionary> resources();
  void set_resources(std::shared_ptr<ResourceDictionary> resources);
  ResourceDictionary* own_resources() const override { return resources_.get(); }

  // Focus: only one element at a time would have it on a real screen; heads and tests move it.
  PLATFORM_UI_BINDABLE_GETTER(bool, IsFocused, is_focused);
  void focus();
  void unfocus();
  Event<FocusEventArgs> focused;
  Event<FocusEventArgs> unfocused;

  // Animates the opacity from its current value to `target` over `length`, on the main loop; the task
  // gives true when another fade of this element cut it short, false when it reached the target, which
  // it then holds exactly. Without a main loop the opacity jumps to the target at once.
  tasks::Task<bool> fade_to(double target, std::chrono::milliseconds length = std::chrono::milliseconds(250),
                            Easing easing = linear_easing);

  // Layout: the size the element wants within the constraints (requests win over what the content
  // needs), and placing it.
  // The size is remembered for the last constraints until a property that may change it changes.
  Size measure(double width_constraint, double height_constraint);
  void layout(const Rect& bounds);
  void invalidate_measure(Element& from) override;

 protected:
  void on_property_changed(const std::string& property_name) override;
  // What the content needs within the constraints; the default needs nothing.
  virtual Size measure_content(double width_constraint, double height_constraint);
  // Places the children inside the element's new bounds (relative to the element).
  virtual void arrange_content(const Rect& bounds);

 private:
  static tasks::Task<bool> run_fade(std::weak_ptr<VisualElement> weak, std::uint64_t generation, double from,
                                    double target, std::chrono::milliseconds length, Easing easing);

  // The last two measurings: a layout usually asks for one size freely and one within a slot.
  struct Measured {
    bool valid = false;
    // The text measurer's generation the size was measured with.
    std::uint64_t generation = 0;
    double width_constraint = 0.0;
    double height_constraint = 0.0;
    Size size;
  };

  OwnedResources resources_{*this};
  std::uint64_t fade_generation_ = 0;
  Measured measured_[2];
};

}  // namespace platform::ui
