/*
 * Start-up work is done in the constructor, in order: shared resources, the item store's
 * registration, then the first page.
 */
#include "app/app.h"

#include <memory>

#include "core/data/in_memory_item_store.h"
#include "core/data/stored_settings.h"
#include "navigation/pages/login_page.h"
#include "navigation/pages/main_master_detail_page.h"
#include "platform/prefs/preferences_store.h"
#include "platform/rtti/builder.h"
#include "platform/ui/services/dependency_service.h"

namespace varrowick {

// The layout is built first because pages look up its resources.
App::App() {
  BuildLayout();
  platform::ui::DependencyService::register_type<InMemoryItemStore>();
  // The stored flag alone decides: a signed-in user goes straight to the main page, without a request.
  if (platform::prefs::application_preferences().get_flag(SignedInFlagKey, false)) {
    set_main_page(std::make_shared<MainMasterDetailPage>());
  } else {
    // A missing flag also leads here, since get_flag is given false as its default.
    set_main_page(std::make_shared<LoginPage>());
  }
}

RemoteDataService& App::RemoteService() {
  return process_remote_service();
}

// The quoted names are separate strings: renaming a C++ method leaves its registered name
// unchanged.
PLATFORM_RTTI_REGISTER(App, "Varrowick.App", "Varrowick") {
  type.base<platform::ui::Application>()
      .constructor()
      .method("BuildLayout", &App::BuildLayout)
      .method("LoadLayoutAtRunTime", &App::LoadLayoutAtRunTime);
}

}  // namespace varrowick
