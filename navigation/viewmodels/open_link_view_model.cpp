/*
 * Gives the view model its title and a command that hands the about link to the platform's URI
 * launcher.
 */
#include "navigation/viewmodels/open_link_view_model.h"

#include <functional>
#include <string>

#include "navigation/navigation_texts.h"
#include "platform/rtti/builder.h"
#include "platform/uri/uri_launcher.h"

namespace varrowick {
namespace {

const std::function<void()>& open_link_action() {
  // Made on the first call and kept for the life of the process. The lambda captures nothing, so
  // the commands built from it depend on no view model's lifetime.
  static const std::function<void()> kAction = [] { platform::uri::open_uri(kOpenLinkAddress); };
  return kAction;
}

}  // namespace

OpenLinkViewModel::OpenLinkViewModel() {
  SetTitle(std::string(kOpenLinkTitle));
  open_link_command_ = std::make_shared<platform::ui::Command>(open_link_action());
}

PLATFORM_RTTI_REGISTER(OpenLinkViewModel, "Varrowick.OpenLinkViewModel", "Varrowick") {
  type.base<ViewModelBase>().constructor().property("OpenLinkCommand", &OpenLinkViewModel::OpenLinkCommand);
}

}  // namespace varrowick
