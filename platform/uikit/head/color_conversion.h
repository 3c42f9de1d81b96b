#pragma once
// Toolkit colours as colours of the native drawing layer.

#include "platform/ui/values/color.h"
#include "platform/uikit/geometry.h"

namespace platform::uikit::head {

inline CGColor to_cg_color(const ui::Color& color) {
  return CGColor{color.r(), color.g(), color.b(), color.a()};
}

}  // namespace platform::uikit::head
