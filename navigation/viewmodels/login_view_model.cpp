#include "navigation/viewmodels/login_view_model.h"

#include <string_view>
#include <utility>

#include "core/data/remote_data_service.h"
#include "core/data/server_protocol.h"
#include "navigation/navigation_texts.h"
#include "navigation/pages/main_master_detail_page.h"
#include "platform/errors/errors.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/page.h"

namespace varrowick {

namespace ui = platform::ui;

LoginViewModel::LoginViewModel(ui::Page& owner)
    : login_command_(std::make_shared<ui::Command>([this] { ExecuteLoginCommand(); })),
      owner_(platform::markup::ObjectRef::to(owner)) {}

platform::tasks::Task<void> LoginViewModel::LoginAsync() {
  // The attempt keeps this view model while its request runs, even when its page goes meanwhile (another
  // attempt succeeded); the page itself is never kept.
  auto keep = weak_from_this().lock();
  SetIsWorking(true);
  ShowProgress();
  std::optional<std::string> answer;
  // The alert's message and button when the attempt failed rather than being answered.
  std::optional<std::pair<std::string_view, std::string_view>> failure;
  try {
    answer = co_await process_remote_service().SignInAsync(user_name_, password_);
  } catch (const server_protocol::InsecureSignInError&) {
    // Nothing was sent, and no connection is to blame: the address is plain http to another machine.
    failure.emplace(kSignInInsecureMessage, kSignInFailureButton);
    platform::tasks::log_detached_failure("sign-in", std::current_exception());
  } catch (...) {
    failure.emplace(kSignInErrorMessage, kSignInErrorButton);
    platform::tasks::log_detached_failure("sign-in", std::current_exception());
  }
  SetIsWorking(false);
  HideProgress();

  if (!failure && answer == server_protocol::kSignInSuccessText) {
    auto* application = ui::Application::current();
    if (application == nullptr) {
      throw platform::InvalidOperationError("signed in, but there is no application to show the main page");
    }
    application->set_main_page(std::make_shared<MainMasterDetailPage>());
    co_return;
  }
  // A page that went meanwhile (another attempt succeeded) shows nothing.
  auto* page = dynamic_cast<ui::Page*>(owner_.get());
  if (page == nullptr) {
    co_return;
  }
  const auto [message, button] = failure.value_or(std::pair{kSignInFailureMessage, kSignInFailureButton});
  auto alert =
      page->display_alert(std::string(kSignInFailureTitle), std::string(message), std::string(button));
  // An alert that is never answered keeps neither the page nor this view model.
  keep.reset();
  co_await alert;
}

void LoginViewModel::ExecuteLoginCommand() {
  platform::tasks::fire_and_forget([this] { return LoginAsync(); }, "sign-in");
}

PLATFORM_RTTI_REGISTER(LoginViewModel, "Varrowick.LoginViewModel", "Varrowick") {
  type.base<ViewModelBase>()
      .property("LoginCommand", &LoginViewModel::LoginCommand, &LoginViewModel::SetLoginCommand)
      .property(LoginViewModel::kUserNamePropertyName, &LoginViewModel::UserName,
                &LoginViewModel::SetUserName)
      .property(LoginViewModel::kPasswordPropertyName, &LoginViewModel::Password,
                &LoginViewModel::SetPassword)
      .method("ExecuteLoginCommand", &LoginViewModel::ExecuteLoginCommand);
}

}  // namespace varrowick
