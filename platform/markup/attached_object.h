#pragma once
// Markup's own bookkeeping on an object it built (an anchor, the handlers it hooked), kept in the
// object's store under an attached property, so that it lives and dies with the object.

#include <memory>
#include <string>

#include "platform/ui/bindable/bindable_object.h"

namespace platform::markup::detail {

template <class T>
std::shared_ptr<ui::BindableProperty> make_attached_object_property(std::string name) {
  return ui::BindableProperty::create_attached<std::shared_ptr<T>, T>(std::move(name), nullptr);
}

// The T that `property` holds on `bindable`, made and attached on first use.
template <class T>
std::shared_ptr<T> attached_object(ui::BindableObject& bindable,
                                   const std::shared_ptr<ui::BindableProperty>& property) {
  auto held = bindable.get<std::shared_ptr<T>>(*property);
  if (!held) {
    held = std::make_shared<T>();
    bindable.set_value(property, held);
  }
  return held;
}

}  // namespace platform::markup::detail
