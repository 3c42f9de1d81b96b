#pragma once
// iOS-specific page settings, attached to pages (markup takes them from their own namespace):
// UseSafeArea keeps a page's content out of the areas the device's frame covers.

#include <memory>

#include "platform/ui/bindable/bindable_declaration.h"

namespace platform::ui {

class IosSpecificPage final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(IosSpecificPage)
 public:
  PLATFORM_UI_ATTACHED(bool, UseSafeArea, use_safe_area);
};

}  // namespace platform::ui
