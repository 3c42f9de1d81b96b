#pragma once
// VisualElement: an element that takes space on screen: size requests, background colour, visibility,
// opacity (with a fade animation), focus, its own resources, and the bounds the layout pass gives it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tasks/task.h"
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
  static const std::shared_ptr<BindableProperty> BackgroundColorProperty;
  static const std::shared_ptr<BindableProperty> WidthRequestProperty;
  static const std::shared_ptr<BindableProperty> HeightRequestProperty;
  static const std::shared_ptr<BindableProperty> IsVisibleProperty;
  static const std::shared_ptr<BindableProperty> IsEnabledProperty;
  static const std::shared_ptr<BindableProperty> OpacityProperty;
  static const std::shared_ptr<BindableProperty> IsFocusedProperty;
  // The bounds the layout pass gives (read-only; -1 before the first layout).
  static const std::shared_ptr<BindableProperty> XProperty;
  static const std::shared_ptr<BindableProperty> YProperty;
  static const std::shared_ptr<BindableProperty> WidthProperty;
  static const std::shared_ptr<BindableProperty> HeightProperty;

  VisualElement();
  ~VisualElement() override;

  Color background_color() const { return get<Color>(*BackgroundColorProperty); }
  void set_background_color(Color color) { set_value(BackgroundColorProperty, color); }
  // -1: no request.
  double width_request() const { return get<double>(*WidthRequestProperty); }
  void set_width_request(double value) { set_value(WidthRequestProperty, value); }
  double height_request() const { return get<double>(*HeightRequestProperty); }
  void set_height_request(double value) { set_value(HeightRequestProperty, value); }
  bool is_visible() const { return get<bool>(*IsVisibleProperty); }
  void set_is_visible(bool value) { set_value(IsVisibleProperty, value); }
  bool is_enabled() const { return get<bool>(*IsEnabledProperty); }
  void set_is_enabled(bool value) { set_value(IsEnabledProperty, value); }
  // 0..1 (values outside are clamped).
  double opacity() const { return get<double>(*OpacityProperty); }
  void set_opacity(double value) { set_value(OpacityProperty, std::clamp(value, 0.0, 1.0)); }

  double x() const { return get<double>(*XProperty); }
  double y() const { return get<double>(*YProperty); }
  double width() const { return get<double>(*WidthProperty); }
  double height() const { return get<double>(*HeightProperty); }
  Rect bounds() const { return {x(), y(), width(), height()}; }

  // The resources, made on first use.
  std::shared_ptr<ResourceDictionary> resources();
  void set_resources(std::shared_ptr<ResourceDictionary> resources);
  ResourceDictionary* own_resources() const override { return resources_.get(); }

  // Focus: only one element at a time would have it on a real screen; heads and tests move it.
  bool is_focused() const { return get<bool>(*IsFocusedProperty); }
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
  Size measure(double width_constraint, double height_constraint);
  void layout(const Rect& bounds);

 protected:
  // What the content needs within the constraints; the default needs nothing.
  virtual Size measure_content(double width_constraint, double height_constraint);
  // Places the children inside the element's new bounds (relative to the element).
  virtual void arrange_content(const Rect& bounds);

 private:
  static tasks::Task<bool> run_fade(std::weak_ptr<VisualElement> weak, std::uint64_t generation, double from,
                                    double target, std::chrono::milliseconds length, Easing easing);

  OwnedResources resources_{*this};
  std::uint64_t fade_generation_ = 0;
};

}  // namespace platform::ui
