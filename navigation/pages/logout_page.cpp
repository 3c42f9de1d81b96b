/*
 * Calls sign_out without catching, so a failure leaves the constructor and reaches whoever is
 * making the page.
 */
#include "navigation/pages/logout_page.h"

#include "navigation/sign_out.h"
#include "platform/rtti/builder.h"

namespace varrowick {

LogoutPage::LogoutPage() {
  sign_out();
}

PLATFORM_RTTI_REGISTER(LogoutPage, "Varrowick.LogoutPage", "Varrowick") {
  type.base<platform::ui::ContentPage>().constructor();
}

}  // namespace varrowick
