#pragma once
// Declaring a bindable property once. In the class body, one line gives the static field `NameProperty`
// and its typed accessors:
//
//   class Label : public View {
//    public:
//     PLATFORM_UI_BINDABLE(std::string, Text, text);   // TextProperty, text(), set_text(value)
//   };
//
// and in the .cpp one definition makes the property and registers the field and the member by name with
// the declaring class's run-time type (an attached property: the static GetName and SetName methods):
//
//   const BindablePropertyPtr Label::TextProperty = bindable<Label, std::string>("Text", std::string());
//
// The registered member reads and writes the property's store, so markup and the live link see what
// the accessors see.

#include <memory>
#include <string>
#include <utility>

#include "platform/rtti/builder.h"
#include "platform/ui/bindable/bindable_object.h"
#include "platform/ui/core/toolkit_module.h"

// The field and a getter and setter for the value in force.
#define PLATFORM_UI_BINDABLE(Type, Name, accessor) \
  PLATFORM_UI_BINDABLE_ACCESSORS(Type, Name, accessor, set_##accessor)

// The same with accessor names of the caller's choosing (names a program's own interface fixes).
#define PLATFORM_UI_BINDABLE_ACCESSORS(Type, Name, getter, setter)        \
  Type getter() const {                                                   \
    return get<Type>(*Name##Property);                                    \
  }                                                                       \
  void setter(Type value) {                                               \
    set_value(Name##Property, ::platform::rtti::Value(std::move(value))); \
  }                                                                       \
  static const ::platform::ui::BindablePropertyPtr Name##Property

// The field and a getter: for a read-only property, or one whose setter does more than store.
#define PLATFORM_UI_BINDABLE_GETTER(Type, Name, accessor) \
  Type accessor() const {                                 \
    return get<Type>(*Name##Property);                    \
  }                                                       \
  static const ::platform::ui::BindablePropertyPtr Name##Property

// An attached property: the field and static accessors taking the object it is set on.
#define PLATFORM_UI_ATTACHED(Type, Name, accessor) \
  PLATFORM_UI_ATTACHED_ACCESSORS(Type, Name, accessor, set_##accessor)

#define PLATFORM_UI_ATTACHED_ACCESSORS(Type, Name, getter, setter)         \
  static Type getter(const ::platform::ui::BindableObject& target) {       \
    return target.get<Type>(*Name##Property);                              \
  }                                                                        \
  static void setter(::platform::ui::BindableObject& target, Type value) { \
    target.set_value(Name##Property, std::move(value));                    \
  }                                                                        \
  static const ::platform::ui::BindablePropertyPtr Name##Property

namespace platform::ui {

namespace detail {

inline std::string field_name_of(const std::string& name) {
  return name + std::string(kPropertyFieldSuffix);
}

template <class Declaring, class V>
void register_member(const BindablePropertyPtr& property) {
  auto type = rtti::TypeBuilder<Declaring>::extend();
  type.constant(field_name_of(property->name()), property);
  auto getter = [property](const Declaring& self) { return self.template get<V>(*property); };
  if (property->is_read_only()) {
    type.property(property->name(), getter);
  } else {
    type.property(property->name(), getter,
                  [property](Declaring& self, V value) { self.set_value(property, std::move(value)); });
  }
}

template <class Declaring, class V>
void register_attached(const BindablePropertyPtr& property) {
  auto type = rtti::TypeBuilder<Declaring>::extend();
  type.constant(field_name_of(property->name()), property);
  type.static_method("Get" + property->name(), [property](const std::shared_ptr<BindableObject>& target) {
    return target ? target->get<V>(*property) : value_as<V>(property->default_value());
  });
  type.static_method("Set" + property->name(),
                     [property](const std::shared_ptr<BindableObject>& target, V value) {
                       if (!target) {
                         throw ArgumentNullError("target");
                       }
                       target->set_value(property, std::move(value));
                     });
}

}  // namespace detail

// Makes the property `name` of Declaring with values of type V and registers it (see above).
template <class Declaring, class V>
BindablePropertyPtr bindable(std::string name, V default_value, BindablePropertyOptions options = {}) {
  auto property =
      BindableProperty::create<V, Declaring>(std::move(name), std::move(default_value), std::move(options));
  detail::register_member<Declaring, V>(property);
  return property;
}

// Makes the attached property `name` declared by Declaring and registers it (see above).
template <class Declaring, class V>
BindablePropertyPtr attached(std::string name, V default_value, BindablePropertyOptions options = {}) {
  auto property = BindableProperty::create_attached<V, Declaring>(std::move(name), std::move(default_value),
                                                                  std::move(options));
  detail::register_attached<Declaring, V>(property);
  return property;
}

}  // namespace platform::ui
