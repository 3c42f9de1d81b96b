/*
 * Wraps plain callables as a command with an optional test of whether it may run. Both
 * constructors end in the one that takes a parameter, and try_execute asks the test before it runs
 * the action.
 */
#include "platform/ui/binding/command.h"

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {

Command::Command(Action action, CanExecute can_execute)
    : action_(std::move(action)), can_execute_(std::move(can_execute)) {
  if (!action_) {
    throw ArgumentNullError("action");
  }
}

// An empty function is passed on as an empty Action, since a lambda around it would look valid and
// get past the null check.
Command::Command(const std::function<void()>& action, const std::function<bool()>& can_execute)
    : Command(action ? Action([action](const rtti::Value&) { action(); }) : Action(),
              can_execute ? CanExecute([can_execute](const rtti::Value&) { return can_execute(); })
                          : CanExecute()) {}

// The test is not consulted here, so callers that need it go through try_execute or ask
// can_execute first.
void Command::execute(const rtti::Value& parameter) {
  action_(parameter);
}

bool Command::can_execute(const rtti::Value& parameter) const {
  return !can_execute_ || can_execute_(parameter);
}

void Command::change_can_execute() {
  can_execute_changed_.raise(*this, EventArgs());
}

bool try_execute(const std::shared_ptr<ICommand>& command, const rtti::Value& parameter) {
  if (!command || !command->can_execute(parameter)) {
    return false;
  }
  command->execute(parameter);
  return true;
}

PLATFORM_UI_REGISTER(ICommand) {}

PLATFORM_UI_REGISTER(Command) {
  type.implements<ICommand>()
      .method("Execute", [](Command& c, const rtti::Value& parameter) { c.execute(parameter); })
      .method("CanExecute",
              [](const Command& c, const rtti::Value& parameter) { return c.can_execute(parameter); })
      .method("ChangeCanExecute", &Command::change_can_execute);
}

}  // namespace platform::ui
