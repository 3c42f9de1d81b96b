#pragma once
// iOS-specific page settings, attached to pages (markup takes them from their own namespace):
// UseSafeArea keeps a page's content out of the areas the device's frame covers.

#include <memory>

#include "platform/ui/bindable/bindable_object.h"

namespace platform::ui {

class IosSpecificPage final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(IosSpecificPage)
 public:
  static const std::shared_ptr<BindableProperty> UseSafeAreaProperty;

  static bool use_safe_area(const BindableObject& page) { return page.get<bool>(*UseSafeAreaProperty); }
  static void set_use_safe_area(BindableObject& page, bool value) {
    page.set_value(UseSafeAreaProperty, value);
  }
};

}  // namespace platform::ui
