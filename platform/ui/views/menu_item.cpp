/*
 * Defines the bindable properties of a menu entry and the path a choice takes: the enabled check,
 * then the Clicked handlers, then the command. Toolbar items take all of it from their base type
 * and add only a registration.
 */
#include "platform/ui/views/menu_item.h"

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {

const BindablePropertyPtr MenuItem::TextProperty = bindable<MenuItem, std::string>("Text", std::string());
const BindablePropertyPtr MenuItem::CommandProperty =
    bindable<MenuItem, std::shared_ptr<ICommand>>("Command", nullptr);
const BindablePropertyPtr MenuItem::CommandParameterProperty =
    bindable<MenuItem, rtti::Value>("CommandParameter", rtti::Value());
const BindablePropertyPtr MenuItem::IsDestructiveProperty = bindable<MenuItem, bool>("IsDestructive", false);
const BindablePropertyPtr MenuItem::IconImageSourceProperty =
    bindable<MenuItem, std::shared_ptr<ImageSource>>("IconImageSource", nullptr);
const BindablePropertyPtr MenuItem::IsEnabledProperty = bindable<MenuItem, bool>("IsEnabled", true);

void MenuItem::activate() {
  if (!is_enabled()) {
    return;
  }
  // A handler may drop the page that holds this item: it stays until the choice is handled.
  auto keep = weak_from_this().lock();
  clicked.raise(*this, EventArgs());
  // Command and parameter are read only after the handlers return, so a handler that replaces
  // either one decides what runs for this same choice.
  try_execute(command(), command_parameter());
}

PLATFORM_UI_REGISTER(MenuItem) {
  type.base<Element>().constructor().method("Activate", &MenuItem::activate);
}

PLATFORM_UI_REGISTER(ToolbarItem) {
  type.base<MenuItem>().constructor();
}

}  // namespace platform::ui
