/*
 * Replaces the main page first and clears the stored sign-in second, with a wrapper that turns any
 * exception into a log entry.
 */
#include "navigation/sign_out.h"

#include <memory>

#include "core/data/stored_settings.h"
#include "navigation/pages/login_page.h"
#include "platform/errors/errors.h"
#include "platform/prefs/preferences_store.h"
#include "platform/tasks/detached.h"
#include "platform/ui/pages/application.h"

namespace varrowick {

void sign_out() {
  auto* application = platform::ui::Application::current();
  // Checked before anything changes, so without an application the stored sign-in stays as it was.
  if (application == nullptr) {
    throw platform::InvalidOperationError("signing out needs a running application");
  }
  // The new page is complete before it is set: if its constructor throws, the main page and the
  // settings are untouched.
  application->set_main_page(std::make_shared<LoginPage>());
  auto settings = platform::prefs::application_preferences();
  settings.set_flag(SignedInFlagKey, false);
  settings.set_text(UserNameKey, "");
  settings.set_text(SignInResultKey, "");
}

void sign_out_or_log(const char* what) {
  try {
    sign_out();
  } catch (...) {
    platform::tasks::log_detached_failure(what, std::current_exception());
  }
}

}  // namespace varrowick
