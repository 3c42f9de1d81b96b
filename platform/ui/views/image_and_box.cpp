/*
 * Declares the bindable properties of images and plain boxes and gives both a nominal size to ask
 * for. An image without a source asks for no space at all, whereas a box asks for its size
 * whatever its colour.
 */
#include "platform/ui/views/image_and_box.h"

#include <algorithm>

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {
namespace {

constexpr double kNominalSize = 40.0;

// Each side is capped on its own: constraints of 25 by infinity give 25 by 40.
Size nominal(double width_constraint, double height_constraint) {
  return {std::min(kNominalSize, width_constraint), std::min(kNominalSize, height_constraint)};
}

}  // namespace

const BindablePropertyPtr Image::SourceProperty =
    bindable<Image, std::shared_ptr<ImageSource>>("Source", nullptr);
const BindablePropertyPtr Image::AspectProperty = bindable<Image, Aspect>("Aspect", Aspect::AspectFit);

Size Image::measure_content(double width_constraint, double height_constraint) {
  return source() ? nominal(width_constraint, height_constraint) : Size{};
}

const BindablePropertyPtr BoxView::ColorProperty = bindable<BoxView, Color>("Color", Color::Default);

Size BoxView::measure_content(double width_constraint, double height_constraint) {
  return nominal(width_constraint, height_constraint);
}

PLATFORM_UI_REGISTER(Image) {
  type.base<View>().constructor();
}

PLATFORM_UI_REGISTER(BoxView) {
  type.base<View>().constructor();
}

}  // namespace platform::ui
