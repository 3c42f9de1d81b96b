/*
 * Forwards show and hide to the dialogs package's shared service, keeping no count of calls.
 */
#include "core/viewmodels/busy_indicator.h"

namespace varrowick {

ServiceFacade::ServiceFacade() : dialogs_(platform::dialogs::DialogService::instance()) {}

void ServiceFacade::ShowBusy() {
  dialogs_.show_loading();
}

void ServiceFacade::HideBusy() {
  dialogs_.hide_loading();
}

}  // namespace varrowick
