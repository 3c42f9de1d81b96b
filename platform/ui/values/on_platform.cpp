/*
 * Picks a platform-dependent value for the running platform and registers the double form of
 * OnPlatform. The registered properties forward to the accessors of the typed class.
 */
#include "platform/ui/values/on_platform.h"

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/services/device.h"

namespace platform::ui {

// Asks Device for the platform on each call and leaves the choice to value_for.
rtti::Value OnPlatformBase::value_for_running_platform() const {
  return value_for(Device::runtime_platform());
}

// Adds no members; the registration of the double form below names this type as its base.
PLATFORM_UI_REGISTER(OnPlatformBase) {}

using OnPlatformDouble = OnPlatform<double>;
PLATFORM_RTTI_REGISTER(OnPlatformDouble, "Platform.Ui.OnPlatform<Platform.Double>", "Platform.Ui") {
  type.base<OnPlatformBase>()
      .constructor()
      .property(
          "iOS", [](const OnPlatformDouble& v) { return v.ios(); },
          [](OnPlatformDouble& v, std::optional<double> value) {
            // An empty optional leaves the stored value as it was, so assigning none does not
            // clear it. Android and WinPhone follow the same rule.
            if (value) {
              v.set_ios(*value);
            }
          })
      .property(
          "Android", [](const OnPlatformDouble& v) { return v.android(); },
          [](OnPlatformDouble& v, std::optional<double> value) {
            if (value) {
              v.set_android(*value);
            }
          })
      .property(
          "WinPhone", [](const OnPlatformDouble& v) { return v.win_phone(); },
          [](OnPlatformDouble& v, std::optional<double> value) {
            if (value) {
              v.set_win_phone(*value);
            }
          })
      .property(
          "Default", [](const OnPlatformDouble& v) { return v.default_value(); },
          &OnPlatformDouble::set_default_value)
      .property("HasValues", &OnPlatformDouble::has_values);
}

}  // namespace platform::ui
