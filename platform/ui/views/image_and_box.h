#pragma once
// Image shows an image source; BoxView is a plain coloured rectangle (40 by 40 unless sized).

#include <memory>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/values/enums.h"
#include "platform/ui/values/image_source.h"
#include "platform/ui/views/view.h"

namespace platform::ui {

class Image final : public View {
  PLATFORM_RTTI_OBJECT(Image)
 public:
  // A text set here (or bound) becomes an image source (ImageSource::from_text).
  PLATFORM_UI_BINDABLE(std::shared_ptr<ImageSource>, Source, source);
  PLATFORM_UI_BINDABLE(Aspect, Aspect, aspect);

 protected:
  // Without pixels to measure, an image with a source asks for a nominal 40 by 40.
  Size measure_content(double width_constraint, double height_constraint) override;
};

class BoxView final : public View {
  PLATFORM_RTTI_OBJECT(BoxView)
 public:
  PLATFORM_UI_BINDABLE(Color, Color, color);

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
};

}  // namespace platform::ui
