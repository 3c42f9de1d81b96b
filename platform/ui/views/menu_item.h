#pragma once
// MenuItem: a text (and icon) that runs a command when chosen: a cell's context action, a shell's menu
// entry. ToolbarItem is a menu item shown in a page's toolbar.

#include <memory>
#include <string>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/values/image_source.h"

namespace platform::ui {

class MenuItem : public Element {
  PLATFORM_RTTI_OBJECT(MenuItem)
 public:
  PLATFORM_UI_BINDABLE(std::string, Text, text);
  PLATFORM_UI_BINDABLE(std::shared_ptr<ICommand>, Command, command);
  PLATFORM_UI_BINDABLE(rtti::Value, CommandParameter, command_parameter);
  PLATFORM_UI_BINDABLE(bool, IsDestructive, is_destructive);
  PLATFORM_UI_BINDABLE(std::shared_ptr<ImageSource>, IconImageSource, icon_image_source);
  PLATFORM_UI_BINDABLE(bool, IsEnabled, is_enabled);

  // Chosen by the user: when enabled, raises Clicked, then runs the command when it can run.
  void activate();
  Event<EventArgs> clicked;
};

class ToolbarItem final : public MenuItem {
  PLATFORM_RTTI_OBJECT(ToolbarItem)
};

}  // namespace platform::ui
