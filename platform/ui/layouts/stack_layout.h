#pragma once
// StackLayout: children one after another, vertically or horizontally, with spacing between them.
// Children whose layout option in the stack's direction expands share the space left over.

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/layouts/layout.h"
#include "platform/ui/values/enums.h"

namespace platform::ui {

class StackLayout : public Layout {
  PLATFORM_RTTI_OBJECT(StackLayout)
 public:
  PLATFORM_UI_BINDABLE(StackOrientation, Orientation, orientation);
  // 6 unless set.
  PLATFORM_UI_BINDABLE(double, Spacing, spacing);

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;
};

}  // namespace platform::ui
