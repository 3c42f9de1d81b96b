#pragma once
// StackLayout: children one after another, vertically or horizontally, with spacing between them.
// Children whose layout option in the stack's direction expands share the space left over.

#include "platform/ui/layouts/layout.h"
#include "platform/ui/values/enums.h"

namespace platform::ui {

class StackLayout : public Layout {
  PLATFORM_RTTI_OBJECT(StackLayout)
 public:
  static const std::shared_ptr<BindableProperty> OrientationProperty;
  static const std::shared_ptr<BindableProperty> SpacingProperty;

  StackOrientation orientation() const { return get<StackOrientation>(*OrientationProperty); }
  void set_orientation(StackOrientation value) { set_value(OrientationProperty, value); }
  // 6 unless set.
  double spacing() const { return get<double>(*SpacingProperty); }
  void set_spacing(double value) { set_value(SpacingProperty, value); }

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;
};

}  // namespace platform::ui
