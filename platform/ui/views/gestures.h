#pragma once
// Gesture recognizers attached to views: a tap runs the recognizer's command and raises its tapped event.

#include <memory>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/binding/command.h"
#include "platform/ui/elements/element.h"

namespace platform::ui {

class GestureRecognizer : public Element {
  PLATFORM_RTTI_OBJECT(GestureRecognizer)
};

class TapGestureRecognizer final : public GestureRecognizer {
  PLATFORM_RTTI_OBJECT(TapGestureRecognizer)
 public:
  PLATFORM_UI_BINDABLE(std::shared_ptr<ICommand>, Command, command);
  PLATFORM_UI_BINDABLE(rtti::Value, CommandParameter, command_parameter);

  // A tap on the view: raises Tapped, then runs the command when it can run.
  void send_tapped();
  Event<TappedEventArgs> tapped;
};

}  // namespace platform::ui
