#pragma once
// Image shows an image source; BoxView is a plain coloured rectangle (40 by 40 unless sized).

#include <memory>

#include "platform/ui/values/enums.h"
#include "platform/ui/values/image_source.h"
#include "platform/ui/views/view.h"

namespace platform::ui {

class Image final : public View {
  PLATFORM_RTTI_OBJECT(Image)
 public:
  static const std::shared_ptr<BindableProperty> SourceProperty;
  static const std::shared_ptr<BindableProperty> AspectProperty;

  // A text set here (or bound) becomes an image source (ImageSource::from_text).
  std::shared_ptr<ImageSource> source() const { return get<std::shared_ptr<ImageSource>>(*SourceProperty); }
  void set_source(std::shared_ptr<ImageSource> value) { set_value(SourceProperty, std::move(value)); }
  Aspect aspect() const { return get<Aspect>(*AspectProperty); }
  void set_aspect(Aspect value) { set_value(AspectProperty, value); }

 protected:
  // Without pixels to measure, an image with a source asks for a nominal 40 by 40.
  Size measure_content(double width_constraint, double height_constraint) override;
};

class BoxView final : public View {
  PLATFORM_RTTI_OBJECT(BoxView)
 public:
  static const std::shared_ptr<BindableProperty> ColorProperty;

  Color color() const { return get<Color>(*ColorProperty); }
  void set_color(Color value) { set_value(ColorProperty, value); }

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
};

}  // namespace platform::ui
