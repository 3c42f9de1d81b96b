#include "platform/ui/elements/visual_element.h"

#include <algorithm>

#include "platform/tasks/delay.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/core/names.h"
#include "platform/ui/elements/resource_dictionary.h"

namespace platform::ui {
namespace {

using Declaring = VisualElement;
constexpr std::chrono::milliseconds kFrame(16);

bool is_fraction(BindableObject&, const rtti::Value& value) {
  double v = value.as<double>();
  return v >= 0.0 && v <= 1.0;
}

BindableProperty::Options read_only() {
  return BindablePropertyOptions().with_read_only(true);
}

}  // namespace

double linear_easing(double progress) {
  return progress;
}

const std::shared_ptr<BindableProperty> VisualElement::BackgroundColorProperty =
    BindableProperty::create<Color, Declaring>("BackgroundColor", Color::Default);
const std::shared_ptr<BindableProperty> VisualElement::WidthRequestProperty =
    BindableProperty::create<double, Declaring>("WidthRequest", -1.0);
const std::shared_ptr<BindableProperty> VisualElement::HeightRequestProperty =
    BindableProperty::create<double, Declaring>("HeightRequest", -1.0);
const std::shared_ptr<BindableProperty> VisualElement::IsVisibleProperty =
    BindableProperty::create<bool, Declaring>("IsVisible", true);
const std::shared_ptr<BindableProperty> VisualElement::IsEnabledProperty =
    BindableProperty::create<bool, Declaring>("IsEnabled", true);
const std::shared_ptr<BindableProperty> VisualElement::OpacityProperty =
    BindableProperty::create<double, Declaring>("Opacity", 1.0,
                                                BindablePropertyOptions().with_validate(&is_fraction));
const std::shared_ptr<BindableProperty> VisualElement::IsFocusedProperty =
    BindableProperty::create<bool, Declaring>("IsFocused", false, read_only());
const std::shared_ptr<BindableProperty> VisualElement::XProperty =
    BindableProperty::create<double, Declaring>("X", -1.0, read_only());
const std::shared_ptr<BindableProperty> VisualElement::YProperty =
    BindableProperty::create<double, Declaring>("Y", -1.0, read_only());
const std::shared_ptr<BindableProperty> VisualElement::WidthProperty =
    BindableProperty::create<double, Declaring>("Width", -1.0, read_only());
const std::shared_ptr<BindableProperty> VisualElement::HeightProperty =
    BindableProperty::create<double, Declaring>("Height", -1.0, read_only());

VisualElement::VisualElement() = default;
VisualElement::~VisualElement() = default;

std::shared_ptr<ResourceDictionary> VisualElement::resources() {
  if (!resources_.get()) {
    set_resources(std::make_shared<ResourceDictionary>());
  }
  return resources_.shared();
}

void VisualElement::set_resources(std::shared_ptr<ResourceDictionary> resources) {
  if (resources_.set(std::move(resources))) {
    on_property_changed("Resources");
  }
}

void VisualElement::focus() {
  if (is_focused()) {
    return;
  }
  set_value_core(IsFocusedProperty, true, false, true);
  focused.raise(*this, FocusEventArgs(true));
}

void VisualElement::unfocus() {
  if (!is_focused()) {
    return;
  }
  set_value_core(IsFocusedProperty, false, false, true);
  unfocused.raise(*this, FocusEventArgs(false));
}

tasks::Task<bool> VisualElement::fade_to(double target, std::chrono::milliseconds length, Easing easing) {
  target = std::clamp(target, 0.0, 1.0);
  ++fade_generation_;
  auto self = std::static_pointer_cast<VisualElement>(weak_from_this().lock());
  if (!self || tasks::MainLoop::current() == nullptr || !tasks::MainLoop::on_main_thread() ||
      length.count() <= 0) {
    set_opacity(target);
    return tasks::completed_task(false);
  }
  return run_fade(self, fade_generation_, opacity(), target, length,
                  easing ? std::move(easing) : linear_easing);
}

tasks::Task<bool> VisualElement::run_fade(std::weak_ptr<VisualElement> weak, std::uint64_t generation,
                                          double from, double target, std::chrono::milliseconds length,
                                          Easing easing) {
  auto start = std::chrono::steady_clock::now();
  while (true) {
    co_await tasks::delay(kFrame);
    auto self = weak.lock();
    if (!self || self->fade_generation_ != generation) {
      co_return true;
    }
    auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    double progress = elapsed.count() / static_cast<double>(length.count());
    if (progress >= 1.0) {
      self->set_opacity(target);
      co_return false;
    }
    self->set_opacity(std::clamp(from + (target - from) * easing(progress), 0.0, 1.0));
  }
}

Size VisualElement::measure(double width_constraint, double height_constraint) {
  if (!is_visible()) {
    return {};
  }
  double width_wanted = width_request();
  double height_wanted = height_request();
  Size content = measure_content(width_wanted >= 0.0 ? width_wanted : width_constraint,
                                 height_wanted >= 0.0 ? height_wanted : height_constraint);
  return {width_wanted >= 0.0 ? width_wanted : content.width,
          height_wanted >= 0.0 ? height_wanted : content.height};
}

void VisualElement::layout(const Rect& bounds) {
  set_value_core(XProperty, bounds.x, false, true);
  set_value_core(YProperty, bounds.y, false, true);
  set_value_core(WidthProperty, bounds.width, false, true);
  set_value_core(HeightProperty, bounds.height, false, true);
  arrange_content({0.0, 0.0, bounds.width, bounds.height});
}

Size VisualElement::measure_content(double, double) {
  return {};
}

void VisualElement::arrange_content(const Rect&) {}

PLATFORM_UI_REGISTER(VisualElement) {
  type.base<NavigableElement>()
      .constructor()
      .static_field("BackgroundColorProperty", &VisualElement::BackgroundColorProperty)
      .static_field("WidthRequestProperty", &VisualElement::WidthRequestProperty)
      .static_field("HeightRequestProperty", &VisualElement::HeightRequestProperty)
      .static_field("IsVisibleProperty", &VisualElement::IsVisibleProperty)
      .static_field("IsEnabledProperty", &VisualElement::IsEnabledProperty)
      .static_field("OpacityProperty", &VisualElement::OpacityProperty)
      .static_field("IsFocusedProperty", &VisualElement::IsFocusedProperty)
      .static_field("XProperty", &VisualElement::XProperty)
      .static_field("YProperty", &VisualElement::YProperty)
      .static_field("WidthProperty", &VisualElement::WidthProperty)
      .static_field("HeightProperty", &VisualElement::HeightProperty)
      .property("BackgroundColor", &VisualElement::background_color, &VisualElement::set_background_color)
      .property("WidthRequest", &VisualElement::width_request, &VisualElement::set_width_request)
      .property("HeightRequest", &VisualElement::height_request, &VisualElement::set_height_request)
      .property("IsVisible", &VisualElement::is_visible, &VisualElement::set_is_visible)
      .property("IsEnabled", &VisualElement::is_enabled, &VisualElement::set_is_enabled)
      .property("Opacity", &VisualElement::opacity, &VisualElement::set_opacity)
      .property("IsFocused", &VisualElement::is_focused)
      .property("X", &VisualElement::x)
      .property("Y", &VisualElement::y)
      .property("Width", &VisualElement::width)
      .property("Height", &VisualElement::height)
      .property("Resources", &VisualElement::resources, &VisualElement::set_resources)
      .method("Focus", &VisualElement::focus)
      .method("Unfocus", &VisualElement::unfocus);
}

}  // namespace platform::ui
