#pragma once
// Gesture recognizers attached to views: a tap runs the recognizer's command and raises its tapped event.

#include <memory>

#include "platform/ui/binding/command.h"
#include "platform/ui/elements/element.h"

namespace platform::ui {

class GestureRecognizer : public Element {
  PLATFORM_RTTI_OBJECT(GestureRecognizer)
};

class TapGestureRecognizer final : public GestureRecognizer {
  PLATFORM_RTTI_OBJECT(TapGestureRecognizer)
 public:
  static const std::shared_ptr<BindableProperty> CommandProperty;
  static const std::shared_ptr<BindableProperty> CommandParameterProperty;

  std::shared_ptr<ICommand> command() const { return get<std::shared_ptr<ICommand>>(*CommandProperty); }
  void set_command(std::shared_ptr<ICommand> command) { set_value(CommandProperty, std::move(command)); }
  rtti::Value command_parameter() const { return get_value(*CommandParameterProperty); }
  void set_command_parameter(rtti::Value value) { set_value(CommandParameterProperty, std::move(value)); }

  // A tap on the view: raises Tapped, then runs the command when it can run.
  void send_tapped();
  Event<TappedEventArgs> tapped;
};

}  // namespace platform::ui
