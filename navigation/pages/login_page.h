#pragma once
// The sign-in page: the first page while nobody is signed in, and the page every sign-out opens. It
// makes its own view model, which signs in with what the two entries hold.

#include <memory>

#include "core/views/text_box.h"
#include "navigation/viewmodels/login_view_model.h"
#include "platform/ui/core/event_args.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/page.h"

namespace varrowick {

class LoginPage : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(LoginPage)
 public:
  LoginPage();

  void BuildLayout();
  void LoadLayoutAtRunTime();

  const std::shared_ptr<LoginViewModel>& view_model() const { return view_model_; }

  // Named elements, in markup order.
  std::shared_ptr<platform::ui::Grid> RootGrid;
  std::shared_ptr<platform::ui::StackLayout> FormStack;
  std::shared_ptr<TextBox> UserNameEntry;
  std::shared_ptr<TextBox> PasswordEntry;

  // Shows a new overlay dialog above the page, without waiting for it. The page's own markup does not
  // hook it; markup loaded at run time may.
  void OnOpenOverlayClicked(const platform::rtti::ObjectPtr& sender,
                            const std::shared_ptr<platform::ui::EventArgs>& args);

 private:
  std::shared_ptr<LoginViewModel> view_model_;
};

}  // namespace varrowick
