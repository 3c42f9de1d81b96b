#include "platform/ui/views/image_and_box.h"

#include <algorithm>

#include "platform/ui/core/names.h"

namespace platform::ui {
namespace {

constexpr double kNominalSize = 40.0;

Size nominal(double width_constraint, double height_constraint) {
  return {std::min(kNominalSize, width_constraint), std::min(kNominalSize, height_constraint)};
}

}  // namespace

const std::shared_ptr<BindableProperty> Image::SourceProperty =
    BindableProperty::create<std::shared_ptr<ImageSource>, Image>("Source", nullptr);
const std::shared_ptr<BindableProperty> Image::AspectProperty =
    BindableProperty::create<Aspect, Image>("Aspect", Aspect::AspectFit);

Size Image::measure_content(double width_constraint, double height_constraint) {
  return source() ? nominal(width_constraint, height_constraint) : Size{};
}

const std::shared_ptr<BindableProperty> BoxView::ColorProperty =
    BindableProperty::create<Color, BoxView>("Color", Color::Default);

Size BoxView::measure_content(double width_constraint, double height_constraint) {
  return nominal(width_constraint, height_constraint);
}

PLATFORM_UI_REGISTER(Image) {
  type.base<View>()
      .constructor()
      .static_field("SourceProperty", &Image::SourceProperty)
      .static_field("AspectProperty", &Image::AspectProperty)
      .property("Source", &Image::source, &Image::set_source)
      .property("Aspect", &Image::aspect, &Image::set_aspect);
}

PLATFORM_UI_REGISTER(BoxView) {
  type.base<View>()
      .constructor()
      .static_field("ColorProperty", &BoxView::ColorProperty)
      .property("Color", &BoxView::color, &BoxView::set_color);
}

}  // namespace platform::ui
