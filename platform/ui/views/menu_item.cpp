#include "platform/ui/views/menu_item.h"

#include "platform/ui/core/names.h"

namespace platform::ui {

const std::shared_ptr<BindableProperty> MenuItem::TextProperty =
    BindableProperty::create<std::string, MenuItem>("Text", std::string());
const std::shared_ptr<BindableProperty> MenuItem::CommandProperty =
    BindableProperty::create<std::shared_ptr<ICommand>, MenuItem>("Command", nullptr);
const std::shared_ptr<BindableProperty> MenuItem::CommandParameterProperty = BindableProperty::create(
    "CommandParameter", rtti::type_of<rtti::Object>(), rtti::type_of<MenuItem>(), rtti::Value());
const std::shared_ptr<BindableProperty> MenuItem::IsDestructiveProperty =
    BindableProperty::create<bool, MenuItem>("IsDestructive", false);
const std::shared_ptr<BindableProperty> MenuItem::IconImageSourceProperty =
    BindableProperty::create<std::shared_ptr<ImageSource>, MenuItem>("IconImageSource", nullptr);
const std::shared_ptr<BindableProperty> MenuItem::IsEnabledProperty =
    BindableProperty::create<bool, MenuItem>("IsEnabled", true);

void MenuItem::activate() {
  if (!is_enabled()) {
    return;
  }
  clicked.raise(*this, EventArgs());
  try_execute(command(), command_parameter());
}

PLATFORM_UI_REGISTER(MenuItem) {
  type.base<Element>()
      .constructor()
      .static_field("TextProperty", &MenuItem::TextProperty)
      .static_field("CommandProperty", &MenuItem::CommandProperty)
      .static_field("CommandParameterProperty", &MenuItem::CommandParameterProperty)
      .static_field("IsDestructiveProperty", &MenuItem::IsDestructiveProperty)
      .static_field("IconImageSourceProperty", &MenuItem::IconImageSourceProperty)
      .static_field("IsEnabledProperty", &MenuItem::IsEnabledProperty)
      .property("Text", &MenuItem::text, &MenuItem::set_text)
      .property("Command", &MenuItem::command, &MenuItem::set_command)
      .property("CommandParameter", &MenuItem::command_parameter, &MenuItem::set_command_parameter)
      .property("IsDestructive", &MenuItem::is_destructive, &MenuItem::set_is_destructive)
      .property("IconImageSource", &MenuItem::icon_image_source, &MenuItem::set_icon_image_source)
      .property("IsEnabled", &MenuItem::is_enabled, &MenuItem::set_is_enabled)
      .method("Activate", &MenuItem::activate);
}

PLATFORM_UI_REGISTER(ToolbarItem) {
  type.base<MenuItem>().constructor();
}

}  // namespace platform::ui
