/*
 * Keeps one style applied to an element, choosing between its own Style and the implicit one found
 * in the resources. A changed Style property and changed resources both end in switch_style, which
 * takes the old style off before it puts the new one on. The two paths share implicit_style_:
 * resources_changed stores it and style_changed falls back on it.
 */
#include "platform/ui/elements/navigable_element.h"

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {

const BindablePropertyPtr NavigableElement::StyleProperty =
    bindable<NavigableElement, std::shared_ptr<Style>>(
        "Style", nullptr,
        BindablePropertyOptions()
            .with_changed(&NavigableElement::style_changed)
            .with_validate([](BindableObject& bindable, const rtti::Value& value) {
              // Null passes, so a style can be cleared; a style for a base type is accepted on a
              // derived element.
              auto style = value_as<std::shared_ptr<Style>>(value);
              return !style || style->target_type().is_assignable_from(bindable.runtime_type());
            }));

NavigableElement::NavigableElement() = default;

const std::shared_ptr<Navigation>& NavigableElement::navigation_ptr() const {
  if (!navigation_) {
    // The element is never const itself: only this accessor is.
    navigation_ = std::make_shared<Navigation>(const_cast<NavigableElement&>(*this));
  }
  return navigation_;
}

void NavigableElement::style_changed(BindableObject& bindable, const rtti::Value& old_value,
                                     const rtti::Value& new_value) {
  auto& self = static_cast<NavigableElement&>(bindable);
  auto from = value_as<std::shared_ptr<Style>>(old_value);
  auto to = value_as<std::shared_ptr<Style>>(new_value);
  // With an implicit style I, setting Style from S to null switches from S to I.
  self.switch_style(from ? from : self.implicit_style_, to ? to : self.implicit_style_);
}

void NavigableElement::switch_style(const std::shared_ptr<Style>& from, const std::shared_ptr<Style>& to) {
  if (from == to) {
    return;
  }
  if (from) {
    from->unapply_from(*this);
  }
  if (to) {
    to->apply_to(*this);
  }
}

void NavigableElement::resources_changed() {
  std::shared_ptr<Style> found;
  const rtti::Type& own_type = runtime_type();
  if (auto value = try_find_resource(own_type.full_name())) {
    auto style = std::dynamic_pointer_cast<Style>(value->object());
    // The type must match exactly: a style for a base type stored under this key is ignored.
    if (style && &style->target_type() == &own_type) {
      found = style;
    }
  }
  if (found == implicit_style_) {
    return;
  }
  auto previous = implicit_style_;
  // Stored even while the element has its own Style, so that clearing Style later falls back on
  // the latest one.
  implicit_style_ = found;
  if (!style()) {
    switch_style(previous, found);
  }
}

PLATFORM_UI_REGISTER(NavigableElement) {
  type.base<Element>().property("Navigation", &NavigableElement::navigation_ptr);
}

}  // namespace platform::ui
