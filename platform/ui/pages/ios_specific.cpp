#include "platform/ui/pages/ios_specific.h"

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {

const BindablePropertyPtr IosSpecificPage::UseSafeAreaProperty =
    attached<IosSpecificPage, bool>("UseSafeArea", false);

PLATFORM_RTTI_REGISTER(IosSpecificPage, "Platform.Ui.PlatformConfiguration.iOSSpecific.Page", "Platform.Ui") {
}

}  // namespace platform::ui
