#include "platform/ui/views/gestures.h"

#include "platform/ui/core/names.h"

namespace platform::ui {

const std::shared_ptr<BindableProperty> TapGestureRecognizer::CommandProperty =
    BindableProperty::create<std::shared_ptr<ICommand>, TapGestureRecognizer>("Command", nullptr);
const std::shared_ptr<BindableProperty> TapGestureRecognizer::CommandParameterProperty =
    BindableProperty::create("CommandParameter", rtti::type_of<rtti::Object>(),
                             rtti::type_of<TapGestureRecognizer>(), rtti::Value());

void TapGestureRecognizer::send_tapped() {
  tapped.raise(*this, TappedEventArgs(command_parameter()));
  try_execute(command(), command_parameter());
}

PLATFORM_UI_REGISTER(GestureRecognizer) {
  type.base<Element>();
}

PLATFORM_UI_REGISTER(TapGestureRecognizer) {
  type.base<GestureRecognizer>()
      .constructor()
      .static_field("CommandProperty", &TapGestureRecognizer::CommandProperty)
      .static_field("CommandParameterProperty", &TapGestureRecognizer::CommandParameterProperty)
      .property("Command", &TapGestureRecognizer::command, &TapGestureRecognizer::set_command)
      .property("CommandParameter", &TapGestureRecognizer::command_parameter,
                &TapGestureRecognizer::set_command_parameter)
      .method("SendTapped", &TapGestureRecognizer::send_tapped);
}

}  // namespace platform::ui
