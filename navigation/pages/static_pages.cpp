/*
 * Gives each fixed page a constructor that only builds its layout, and registers both so that they
 * can be made from their types at run time.
 */
#include "navigation/pages/static_pages.h"

#include "platform/rtti/builder.h"

namespace varrowick {

StaticPage1::StaticPage1() {
  BuildLayout();
}

StaticPage2::StaticPage2() {
  BuildLayout();
}

PLATFORM_RTTI_REGISTER(StaticPage1, "Varrowick.StaticPage1", "Varrowick") {
  type.base<platform::ui::ContentPage>()
      .constructor()
      .method("BuildLayout", &StaticPage1::BuildLayout)
      .method("LoadLayoutAtRunTime", &StaticPage1::LoadLayoutAtRunTime);
}

// The constructor registered here takes no arguments, which matches the argument-free
// create_instance() call that opens a menu entry's page.
PLATFORM_RTTI_REGISTER(StaticPage2, "Varrowick.StaticPage2", "Varrowick") {
  type.base<platform::ui::ContentPage>()
      .constructor()
      .method("BuildLayout", &StaticPage2::BuildLayout)
      .method("LoadLayoutAtRunTime", &StaticPage2::LoadLayoutAtRunTime);
}

}  // namespace varrowick
