/*
 * Makes the event argument classes known to the run-time type system, so that code without their
 * C++ types can construct them and read what they carry. Each derived class names EventArgs as its
 * base and gets a constructor and properties with a getter alone. The quoted names are the
 * run-time ones.
 */
#include "platform/ui/core/event_args.h"

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {

PLATFORM_UI_REGISTER(EventArgs) {
  type.constructor();
}

PLATFORM_UI_REGISTER(PropertyChangedEventArgs) {
  type.base<EventArgs>().constructor_with<std::string>().property("PropertyName",
                                                                  &PropertyChangedEventArgs::property_name);
}

// Constructor arguments go by position, the old text before the new; both are strings, so a swap
// would still compile.
PLATFORM_UI_REGISTER(TextChangedEventArgs) {
  type.base<EventArgs>()
      .constructor_with<std::string, std::string>()
      .property("OldTextValue", &TextChangedEventArgs::old_text)
      .property("NewTextValue", &TextChangedEventArgs::new_text);
}

PLATFORM_UI_REGISTER(FocusEventArgs) {
  type.base<EventArgs>().constructor_with<bool>().property("IsFocused", &FocusEventArgs::is_focused);
}

PLATFORM_UI_REGISTER(SelectedItemChangedEventArgs) {
  type.base<EventArgs>()
      .constructor_with<rtti::Value, std::int32_t>()
      .property("SelectedItem", &SelectedItemChangedEventArgs::selected_item)
      .property("SelectedItemIndex", &SelectedItemChangedEventArgs::selected_index);
}

PLATFORM_UI_REGISTER(TappedEventArgs) {
  type.base<EventArgs>().constructor_with<rtti::Value>().property("Parameter", &TappedEventArgs::parameter);
}

}  // namespace platform::ui
