#pragma once
// Commands: an action that views run (buttons, gestures, menu items, pull-to-refresh), with a test of
// whether it can run now.

#include <functional>
#include <memory>

#include "platform/rtti/rtti.h"
#include "platform/ui/core/event.h"
#include "platform/ui/core/event_args.h"

namespace platform::ui {

class ICommand {
 public:
  virtual ~ICommand() = default;
  virtual void execute(const rtti::Value& parameter) = 0;
  virtual bool can_execute(const rtti::Value& parameter) const = 0;
  // Raised when can_execute may answer differently.
  virtual Event<EventArgs>& can_execute_changed() = 0;
};

class Command : public rtti::Object, public ICommand {
  PLATFORM_RTTI_OBJECT(Command)
 public:
  using Action = std::function<void(const rtti::Value& parameter)>;
  using CanExecute = std::function<bool(const rtti::Value& parameter)>;

  // No can-execute test: always executable.
  explicit Command(Action action, CanExecute can_execute = {});
  explicit Command(const std::function<void()>& action, const std::function<bool()>& can_execute = {});

  void execute(const rtti::Value& parameter) override;
  bool can_execute(const rtti::Value& parameter) const override;
  Event<EventArgs>& can_execute_changed() override { return can_execute_changed_; }
  // Tells the views that the can-execute answer may have changed.
  void change_can_execute();

 private:
  Action action_;
  CanExecute can_execute_;
  Event<EventArgs> can_execute_changed_;
};

// Runs the command with the parameter when it can run; false when there is no command or it cannot.
bool try_execute(const std::shared_ptr<ICommand>& command, const rtti::Value& parameter);

}  // namespace platform::ui
