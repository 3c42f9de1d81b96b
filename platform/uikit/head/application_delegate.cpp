#include "platform/uikit/head/application_delegate.h"

#include <stdexcept>

#include "platform/log/log.h"
#include "platform/uikit/head/toolkit.h"

namespace platform::uikit::head {

bool ToolkitApplicationDelegate::DidFinishLaunching(UIApplication&, const LaunchOptions&) {
  if (!application_) {
    log::error("the application delegate finished launching without loading an application");
    return false;
  }
  return true;
}

void ToolkitApplicationDelegate::load_application(std::shared_ptr<ui::Application> application) {
  if (!Toolkit::is_initialized()) {
    throw std::logic_error("LoadApplication before Toolkit::Init");
  }
  if (!application) {
    throw std::invalid_argument("LoadApplication needs an application");
  }
  // The new screen first: it forgets alerts and pop-ups of an earlier one before the pages appear.
  auto screen = std::make_unique<ToolkitScreen>();
  screen->show(application);
  screen_ = std::move(screen);
  application_ = std::move(application);
}

}  // namespace platform::uikit::head
