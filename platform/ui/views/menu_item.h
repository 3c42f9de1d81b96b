#pragma once
// MenuItem: a text (and icon) that runs a command when chosen: a cell's context action, a shell's menu
// entry. ToolbarItem is a menu item shown in a page's toolbar.

#include <memory>
#include <string>

#include "platform/ui/binding/command.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/values/image_source.h"

namespace platform::ui {

class MenuItem : public Element {
  PLATFORM_RTTI_OBJECT(MenuItem)
 public:
  static const std::shared_ptr<BindableProperty> TextProperty;
  static const std::shared_ptr<BindableProperty> CommandProperty;
  static const std::shared_ptr<BindableProperty> CommandParameterProperty;
  static const std::shared_ptr<BindableProperty> IsDestructiveProperty;
  static const std::shared_ptr<BindableProperty> IconImageSourceProperty;
  static const std::shared_ptr<BindableProperty> IsEnabledProperty;

  std::string text() const { return get<std::string>(*TextProperty); }
  void set_text(std::string value) { set_value(TextProperty, std::move(value)); }
  std::shared_ptr<ICommand> command() const { return get<std::shared_ptr<ICommand>>(*CommandProperty); }
  void set_command(std::shared_ptr<ICommand> value) { set_value(CommandProperty, std::move(value)); }
  rtti::Value command_parameter() const { return get_value(*CommandParameterProperty); }
  void set_command_parameter(rtti::Value value) { set_value(CommandParameterProperty, std::move(value)); }
  bool is_destructive() const { return get<bool>(*IsDestructiveProperty); }
  void set_is_destructive(bool value) { set_value(IsDestructiveProperty, value); }
  std::shared_ptr<ImageSource> icon_image_source() const {
    return get<std::shared_ptr<ImageSource>>(*IconImageSourceProperty);
  }
  void set_icon_image_source(std::shared_ptr<ImageSource> value) {
    set_value(IconImageSourceProperty, std::move(value));
  }
  bool is_enabled() const { return get<bool>(*IsEnabledProperty); }
  void set_is_enabled(bool value) { set_value(IsEnabledProperty, value); }

  // Chosen by the user: when enabled, raises Clicked, then runs the command when it can run.
  void activate();
  Event<EventArgs> clicked;
};

class ToolbarItem final : public MenuItem {
  PLATFORM_RTTI_OBJECT(ToolbarItem)
};

}  // namespace platform::ui
