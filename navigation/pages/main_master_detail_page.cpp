#include "navigation/pages/main_master_detail_page.h"

#include "platform/rtti/builder.h"

namespace varrowick {

MainMasterDetailPage::MainMasterDetailPage() {
  set_title("Main");
}

PLATFORM_RTTI_REGISTER(MainMasterDetailPage, "Varrowick.MainMasterDetailPage", "Varrowick") {
  type.base<platform::ui::ContentPage>().constructor();
}

}  // namespace varrowick
