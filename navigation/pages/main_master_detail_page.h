#pragma once
// The main page: the first page once signed in. For now a plain titled content page; the side menu with
// its master and detail pages comes with the main-page work, which also makes it a master-detail page.

#include "platform/ui/pages/page.h"

namespace varrowick {

class MainMasterDetailPage : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(MainMasterDetailPage)
 public:
  MainMasterDetailPage();
};

}  // namespace varrowick
