#pragma once
// The modal loading indicator as the view models see it, and its implementation over the dialogs package.

#include "platform/dialogs/dialog_service.h"

namespace varrowick {

class IBusyIndicator {
 public:
  virtual ~IBusyIndicator() = default;
  virtual void ShowBusy() = 0;
  virtual void HideBusy() = 0;
};

// Every facade drives the dialogs package's one indicator.
class ServiceFacade : public IBusyIndicator {
 public:
  ServiceFacade();
  void ShowBusy() override;
  void HideBusy() override;

 private:
  platform::dialogs::DialogService& dialogs_;
};

}  // namespace varrowick
