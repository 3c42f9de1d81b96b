#pragma once
// The application object: builds the shared resources that pages look up, registers the item store with
// the service locator and opens the first page (the main page once signed in, else the sign-in page).
// It also holds the one remote data service of the process.

#include "core/data/remote_data_service.h"
#include "platform/ui/pages/application.h"

namespace varrowick {

class App : public platform::ui::Application {
  PLATFORM_RTTI_OBJECT(App)
 public:
  App();

  // The process's one data service (process_remote_service()), made on first use; making it sends
  // nothing and reads no setting.
  static RemoteDataService& RemoteService();

  void BuildLayout();
  void LoadLayoutAtRunTime();

 protected:
  // Nothing is saved or restored when the application goes to the background or comes back.
  void on_start() override {}
  void on_sleep() override {}
  void on_resume() override {}
};

}  // namespace varrowick
