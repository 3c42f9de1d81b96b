/*
 * Keeps an element's size, bounds, focus and opacity, and decides when a size has to be worked out
 * again. A parent calls measure(), which answers from the last two results or asks the subclass
 * through measure_content(), and then layout(), which stores the bounds and hands the inside to
 * arrange_content(). A property change reaches on_property_changed(), which forgets the remembered
 * sizes and passes the news on unless the property is known not to affect size. Fades run as a
 * coroutine on the main loop, and a generation number lets a newer fade end an older one.
 */
#include "platform/ui/elements/visual_element.h"

#include <algorithm>

#include "platform/tasks/delay.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/views/text_measurer.h"

namespace platform::ui {
namespace {

using Declaring = VisualElement;
// The wait between two steps of a fade; a fade of 250 ms takes about 16 steps.
constexpr std::chrono::milliseconds kFrame(16);

// NaN fails both comparisons, so it is refused too.
bool is_fraction(BindableObject&, const rtti::Value& value) {
  double v = value.as<double>();
  return v >= 0.0 && v <= 1.0;
}

BindableProperty::Options read_only() {
  return BindablePropertyOptions().with_read_only(true);
}

// The bounds change on every layout pass: kept in plain members, not in store entries.
BindableProperty::Options bound(int slot) {
  return read_only().with_inline_slot(slot);
}

}  // namespace

double linear_easing(double progress) {
  return progress;
}

const BindablePropertyPtr VisualElement::BackgroundColorProperty =
    bindable<Declaring, Color>("BackgroundColor", Color::Default);
const BindablePropertyPtr VisualElement::WidthRequestProperty =
    bindable<Declaring, double>("WidthRequest", -1.0);
const BindablePropertyPtr VisualElement::HeightRequestProperty =
    bindable<Declaring, double>("HeightRequest", -1.0);
const BindablePropertyPtr VisualElement::IsVisibleProperty = bindable<Declaring, bool>("IsVisible", true);
const BindablePropertyPtr VisualElement::IsEnabledProperty = bindable<Declaring, bool>("IsEnabled", true);
const BindablePropertyPtr VisualElement::OpacityProperty =
    bindable<Declaring, double>("Opacity", 1.0, BindablePropertyOptions().with_validate(&is_fraction));
const BindablePropertyPtr VisualElement::IsFocusedProperty =
    bindable<Declaring, bool>("IsFocused", false, read_only());
const BindablePropertyPtr VisualElement::XProperty = bindable<Declaring, double>("X", -1.0, bound(0));
const BindablePropertyPtr VisualElement::YProperty = bindable<Declaring, double>("Y", -1.0, bound(1));
const BindablePropertyPtr VisualElement::WidthProperty = bindable<Declaring, double>("Width", -1.0, bound(2));
const BindablePropertyPtr VisualElement::HeightProperty =
    bindable<Declaring, double>("Height", -1.0, bound(3));

namespace {

// Listed in the order of the slots given to bound() above: X 0, Y 1, Width 2, Height 3.
const BindableObject::InlineProperties kBounds = {&VisualElement::XProperty, &VisualElement::YProperty,
                                                  &VisualElement::WidthProperty,
                                                  &VisualElement::HeightProperty};

}  // namespace

VisualElement::VisualElement() {
  keep_inline(kBounds);
}
VisualElement::~VisualElement() = default;

// Making the dictionary goes through set_resources(), so the first call can raise a change of
// "Resources", which also forgets the remembered sizes. Use own_resources() to look without making
// one; it gives null when there is none.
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

// The property is set before the event is raised, so a handler already sees is_focused() as true.
// Calling it on a focused element raises nothing.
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
  // Raised before the checks below, so a fade that jumps straight to its target also ends one
  // still running.
  ++fade_generation_;
  // An element not owned by a shared_ptr gives null here and takes the jump, since run_fade()
  // needs a weak pointer to it.
  auto self = std::static_pointer_cast<VisualElement>(weak_from_this().lock());
  if (!self || tasks::MainLoop::current() == nullptr || !tasks::MainLoop::on_main_thread() ||
      length.count() <= 0) {
    set_opacity(target);
    return tasks::completed_task(false);
  }
  return run_fade(self, fade_generation_, opacity(), target, length,
                  easing ? std::move(easing) : linear_easing);
}

// Static and given a weak pointer, so a waiting fade does not keep the element alive: the strong
// pointer lasts for one step and is gone before the next wait.
tasks::Task<bool> VisualElement::run_fade(std::weak_ptr<VisualElement> weak, std::uint64_t generation,
                                          double from, double target, std::chrono::milliseconds length,
                                          Easing easing) {
  auto start = std::chrono::steady_clock::now();
  while (true) {
    co_await tasks::delay(kFrame);
    auto self = weak.lock();
    // An element that is gone gives true as well, like a fade cut short by another.
    if (!self || self->fade_generation_ != generation) {
      co_return true;
    }
    auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    // Progress comes from the clock, not from counting steps, so a late frame skips ahead and the
    // fade still ends on time. From 1 to 0 over 250 ms with linear easing, the step at 100 ms has
    // progress 0.4 and sets 0.6.
    double progress = elapsed.count() / static_cast<double>(length.count());
    if (progress >= 1.0) {
      self->set_opacity(target);
      co_return false;
    }
    // The clamp is for easings that overshoot 0..1 on the way. A plain set_opacity() during a fade
    // does not stop it, as it leaves the generation alone; the next step writes over it.
    self->set_opacity(std::clamp(from + (target - from) * easing(progress), 0.0, 1.0));
  }
}

Size VisualElement::measure(double width_constraint, double height_constraint) {
  // A remembered size is of a visible element: hiding it is a change of size, which forgets them.
  const auto generation = text_measurer_generation();
  // Constraints are compared exactly, which also works for infinity, the constraint of an
  // unbounded direction.
  for (const Measured& known : measured_) {
    if (known.valid && known.generation == generation && known.width_constraint == width_constraint &&
        known.height_constraint == height_constraint) {
      return known.size;
    }
  }
  if (!is_visible()) {
    return {};
  }
  double width_wanted = width_request();
  double height_wanted = height_request();
  // Requested both ways, the element's size is its requests: what its content needs is not asked (its
  // content is measured when placed in it).
  Size content;
  // One request alone narrows what the content is offered. With a width request of 100 and
  // constraints of 300 by 500, the content is measured at 100 by 500; if it needs 80 by 40, the
  // element's size is 100 by 40.
  if (width_wanted < 0.0 || height_wanted < 0.0) {
    content = measure_content(width_wanted >= 0.0 ? width_wanted : width_constraint,
                              height_wanted >= 0.0 ? height_wanted : height_constraint);
  }
  Size size{width_wanted >= 0.0 ? width_wanted : content.width,
            height_wanted >= 0.0 ? height_wanted : content.height};
  // The newer result moves back one place and the oldest is lost. A hit above changes nothing
  // here, so two constraints asked for in turn both stay remembered.
  measured_[1] = measured_[0];
  measured_[0] = {true, generation, width_constraint, height_constraint, size};
  return size;
}

void VisualElement::invalidate_measure(Element& from) {
  measured_[0].valid = false;
  measured_[1].valid = false;
  NavigableElement::invalidate_measure(from);
}

void VisualElement::on_property_changed(const std::string& property_name) {
  NavigableElement::on_property_changed(property_name);
  // Where the element is placed, and how it is painted, leave its size as it is; a new binding context
  // changes the size only through the bound properties, which say so themselves.
  static constexpr std::string_view kSizeNeutral[] = {
      "X",         "Y",      "Width",         "Height", "Opacity", "IsFocused", "BackgroundColor",
      "TextColor", "Parent", "BindingContext"};
  // A name missing from the list counts as changing the size. Leaving out a neutral property costs
  // only extra measuring, while listing one that does affect size would keep a stale size in use.
  if (std::find(std::begin(kSizeNeutral), std::end(kSizeNeutral), property_name) == std::end(kSizeNeutral)) {
    invalidate_measure(*this);
  }
}

// The bounds are stored first, so arrange_content() can already read them. The position is
// relative to the parent, but the content is arranged from the element's own corner: bounds of 10,
// 20, 100, 50 give it 0, 0, 100, 50.
void VisualElement::layout(const Rect& bounds) {
  set_inline_value(XProperty, bounds.x);
  set_inline_value(YProperty, bounds.y);
  set_inline_value(WidthProperty, bounds.width);
  set_inline_value(HeightProperty, bounds.height);
  arrange_content({0.0, 0.0, bounds.width, bounds.height});
}

Size VisualElement::measure_content(double, double) {
  return {};
}

void VisualElement::arrange_content(const Rect&) {}

PLATFORM_UI_REGISTER(VisualElement) {
  type.base<NavigableElement>()
      .constructor()
      .static_field("OpacityProperty", &VisualElement::OpacityProperty)
      .property("Opacity", &VisualElement::opacity, &VisualElement::set_opacity)
      .property("Resources", &VisualElement::resources, &VisualElement::set_resources)
      .method("Focus", &VisualElement::focus)
      .method("Unfocus", &VisualElement::unfocus);
}

}  // namespace platform::ui
