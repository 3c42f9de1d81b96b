/*
 * Making the page does all of its work, so creating an instance from its registered type is enough
 * to run it.
 */
#include "navigation/pages/external_link_page.h"

#include <string>

#include "navigation/navigation_texts.h"
#include "platform/rtti/builder.h"
#include "platform/tasks/detached.h"
#include "platform/uri/uri_launcher.h"

namespace varrowick {

ExternalLinkPage::ExternalLinkPage() {
  platform::uri::open_uri(kExternalLink);
  if (navigation().host() != nullptr) {
    // A constructor cannot be a coroutine, so the pop is started detached instead of awaited.
    platform::tasks::start_detached(navigation().pop_async(true), "closing the external link page");
  }
}

PLATFORM_RTTI_REGISTER(ExternalLinkPage, "Varrowick.ExternalLinkPage", "Varrowick") {
  type.base<platform::ui::ContentPage>().constructor();
}

}  // namespace varrowick
