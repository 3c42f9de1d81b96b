#pragma once
// The sign-in page: the first page while nobody is signed in. For now a plain titled page; its form and
// view model come with the sign-in work.

#include "platform/ui/pages/page.h"

namespace varrowick {

class LoginPage : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(LoginPage)
 public:
  LoginPage();
};

}  // namespace varrowick
