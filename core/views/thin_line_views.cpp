/*
 * Defines six ready-made lines that differ only in thickness and colour. Each constructor body
 * runs after BorderedLayout1 has added its line, and preset then sets the layout's height request
 * and Color, which BorderedLayout1's on_property_changed copies to that line.
 */
#include "core/views/thin_line_views.h"

#include "core/views/shared_values.h"

namespace varrowick {
namespace {

using platform::ui::Color;

constexpr double kHairline = 0.5;
constexpr double kThin = 1.0;
constexpr const char* kLightGrayText = "#E0E0E0";
constexpr const char* kGrayText = "#CCCCCC";
constexpr const char* kGreenText = "#51A54D";
constexpr const char* kDarkGrayText = "#4E4E4E";

// The thickness first: the layout hands it to its line, then the colour.
void preset(BorderedLayout1& view, double thickness, Color color) {
  view.set_height_request(thickness);
  view.SetColor(color);
}

}  // namespace

ThinLineView1::ThinLineView1() {
  preset(*this, kHairline, Color::from_hex(kLightGrayText));
}

ThinLineView2::ThinLineView2() {
  preset(*this, kHairline, Color::from_hex(kGrayText));
}

ThinLineView3::ThinLineView3() {
  preset(*this, kThin, Color::from_hex(kGrayText));
}

ThinLineView4::ThinLineView4() {
  preset(*this, kHairline, Color::from_hex(kGreenText));
}

ThinLineView5::ThinLineView5() {
  preset(*this, kHairline, Color::from_hex(kDarkGrayText));
}

ThinLineView6::ThinLineView6() {
  // Takes the toolkit colour directly, so it follows kSharedColor if that changes.
  preset(*this, kHairline, kSharedColor);
}

// #Class turns the class name into text, so ThinLineView1 registers as "Varrowick.ThinLineView1".
#define VARROWICK_REGISTER_THIN_LINE_VIEW(Class)                    \
  PLATFORM_RTTI_REGISTER(Class, "Varrowick." #Class, "Varrowick") { \
    type.base<BorderedLayout1>().constructor();                     \
  }
VARROWICK_REGISTER_THIN_LINE_VIEW(ThinLineView1)
VARROWICK_REGISTER_THIN_LINE_VIEW(ThinLineView2)
VARROWICK_REGISTER_THIN_LINE_VIEW(ThinLineView3)
VARROWICK_REGISTER_THIN_LINE_VIEW(ThinLineView4)
VARROWICK_REGISTER_THIN_LINE_VIEW(ThinLineView5)
VARROWICK_REGISTER_THIN_LINE_VIEW(ThinLineView6)
#undef VARROWICK_REGISTER_THIN_LINE_VIEW

}  // namespace varrowick
