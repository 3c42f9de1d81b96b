/*
 * Centres a one-line label and picks its text once, at construction, by comparing the running
 * platform's name with the first two shared platform names.
 */
#include "core/views/platform_styled_view.h"

#include "core/views/shared_values.h"
#include "platform/ui/services/device.h"

namespace varrowick {
namespace {

constexpr const char* kFirstPlatformText = "Running on iOS";
constexpr const char* kSecondPlatformText = "Running on Android";

}  // namespace

PlatformStyledView::PlatformStyledView() {
  set_horizontal_options(platform::ui::LayoutOptions::Center);
  set_vertical_options(platform::ui::LayoutOptions::Center);
  set_max_lines(1);
  const auto platform_name = platform::ui::Device::runtime_platform();
  // Positions matter: in shared_values.h [0] must stay "iOS" and [1] "Android", or the texts here
  // name the wrong platform.
  if (platform_name == kKnownPlatformNames[0]) {
    set_text(kFirstPlatformText);
  } else if (platform_name == kKnownPlatformNames[1]) {
    set_text(kSecondPlatformText);
  }
}

PLATFORM_RTTI_REGISTER(PlatformStyledView, "Varrowick.PlatformStyledView", "Varrowick") {
  type.base<platform::ui::Label>().constructor();
}

}  // namespace varrowick
