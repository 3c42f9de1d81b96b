#pragma once
// A page built in code that opens the external help link and then asks its navigation stack to pop the
// top page, waiting for neither. Outside a navigation stack it only opens the link.

#include "platform/ui/pages/page.h"

namespace varrowick {

class ExternalLinkPage : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(ExternalLinkPage)
 public:
  ExternalLinkPage();
};

}  // namespace varrowick
