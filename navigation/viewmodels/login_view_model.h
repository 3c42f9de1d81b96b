#pragma once
// The sign-in page's view model: the typed user name and password, and the command that signs in with
// them. A successful sign-in makes a new main page the application's main page; a refused one shows the
// failure alert on the sign-in page. Attempts do not wait for one another.

#include <memory>
#include <optional>
#include <string>

#include "core/viewmodels/view_model_base.h"
#include "platform/markup/object_ref.h"
#include "platform/tasks/task.h"
#include "platform/ui/binding/command.h"

namespace platform::ui {
class Page;
}

namespace varrowick {

class LoginViewModel : public ViewModelBase {
  PLATFORM_RTTI_OBJECT(LoginViewModel)
 public:
  // Notification names; the sign-in page binds its entries to the same texts.
  static constexpr const char* kUserNamePropertyName = "UserName";
  static constexpr const char* kPasswordPropertyName = "Password";

  // `owner` is the page the alerts show on. It is held without ownership: the page owns this view model.
  explicit LoginViewModel(platform::ui::Page& owner);

  const std::shared_ptr<platform::ui::ICommand>& LoginCommand() const { return login_command_; }
  void SetLoginCommand(std::shared_ptr<platform::ui::ICommand> command) {
    login_command_ = std::move(command);
  }

  const std::optional<std::string>& UserName() const { return user_name_; }
  void SetUserName(std::optional<std::string> value) {
    SetProperty(user_name_, std::move(value), kUserNamePropertyName);
  }
  const std::optional<std::string>& Password() const { return password_; }
  void SetPassword(std::optional<std::string> value) {
    SetProperty(password_, std::move(value), kPasswordPropertyName);
  }

  // One sign-in attempt with the texts as they are now; ends when it has changed the main page, or
  // when the failure alert is answered. A failing request ends it with the page usable.
  platform::tasks::Task<void> LoginAsync();
  // The command's action: starts an attempt and lets it run.
  void ExecuteLoginCommand();

 private:
  std::shared_ptr<platform::ui::ICommand> login_command_;
  std::optional<std::string> user_name_;
  std::optional<std::string> password_;
  platform::markup::ObjectRef owner_;
};

}  // namespace varrowick
