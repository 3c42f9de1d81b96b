#pragma once
// A page built in code whose making signs the user out: its constructor runs the sign-out sequence,
// whether or not the page is ever shown.

#include "platform/ui/pages/page.h"

namespace varrowick {

class LogoutPage : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(LogoutPage)
 public:
  LogoutPage();
};

}  // namespace varrowick
