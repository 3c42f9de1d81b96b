#include "platform/ui/views/gestures.h"

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {

const BindablePropertyPtr TapGestureRecognizer::CommandProperty =
    bindable<TapGestureRecognizer, std::shared_ptr<ICommand>>("Command", nullptr);
const BindablePropertyPtr TapGestureRecognizer::CommandParameterProperty =
    bindable<TapGestureRecognizer, rtti::Value>("CommandParameter", rtti::Value());

void TapGestureRecognizer::send_tapped() {
  // A handler may drop the page that holds this recognizer (signing out does): it stays until the tap
  // is handled.
  auto keep = weak_from_this().lock();
  tapped.raise(*this, TappedEventArgs(command_parameter()));
  try_execute(command(), command_parameter());
}

PLATFORM_UI_REGISTER(GestureRecognizer) {
  type.base<Element>();
}

PLATFORM_UI_REGISTER(TapGestureRecognizer) {
  type.base<GestureRecognizer>().constructor().method("SendTapped", &TapGestureRecognizer::send_tapped);
}

}  // namespace platform::ui
