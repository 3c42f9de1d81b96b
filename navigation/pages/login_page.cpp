#include "navigation/pages/login_page.h"

#include "platform/rtti/builder.h"

namespace varrowick {

LoginPage::LoginPage() {
  set_title("Sign in");
}

PLATFORM_RTTI_REGISTER(LoginPage, "Varrowick.LoginPage", "Varrowick") {
  type.base<platform::ui::ContentPage>().constructor();
}

}  // namespace varrowick
