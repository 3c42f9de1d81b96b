#include "platform/ui/pages/ios_specific.h"

#include "platform/ui/core/names.h"

namespace platform::ui {

const std::shared_ptr<BindableProperty> IosSpecificPage::UseSafeAreaProperty =
    BindableProperty::create_attached<bool, IosSpecificPage>("UseSafeArea", false);

PLATFORM_RTTI_REGISTER(IosSpecificPage, "Platform.Ui.PlatformConfiguration.iOSSpecific.Page", "Platform.Ui") {
  type.static_field("UseSafeAreaProperty", &IosSpecificPage::UseSafeAreaProperty)
      .static_method(
          "GetUseSafeArea",
          [](std::shared_ptr<BindableObject> page) { return page && IosSpecificPage::use_safe_area(*page); })
      .static_method("SetUseSafeArea", [](std::shared_ptr<BindableObject> page, bool value) {
        if (!page) {
          throw ArgumentNullError("page");
        }
        IosSpecificPage::set_use_safe_area(*page, value);
      });
}

}  // namespace platform::ui
