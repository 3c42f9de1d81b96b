#include "core/views/thin_line_views.h"

#include "core/views/shared_values.h"

namespace varrowick {
namespace {

using platform::ui::Color;

constexpr double Hairline = 0.5;
constexpr double Thin = 1.0;
constexpr const char* LightGrayText = "#E0E0E0";
constexpr const char* GrayText = "#CCCCCC";
constexpr const char* GreenText = "#51A54D";
constexpr const char* DarkGrayText = "#4E4E4E";

// The thickness first: the layout hands it to its line, then the colour.
void preset(BorderedLayout1& view, double thickness, Color color) {
  view.set_height_request(thickness);
  view.SetColor(color);
}

}  // namespace

ThinLineView1::ThinLineView1() {
  preset(*this, Hairline, Color::from_hex(LightGrayText));
}

ThinLineView2::ThinLineView2() {
  preset(*this, Hairline, Color::from_hex(GrayText));
}

ThinLineView3::ThinLineView3() {
  preset(*this, Thin, Color::from_hex(GrayText));
}

ThinLineView4::ThinLineView4() {
  preset(*this, Hairline, Color::from_hex(GreenText));
}

ThinLineView5::ThinLineView5() {
  preset(*this, Hairline, Color::from_hex(DarkGrayText));
}

ThinLineView6::ThinLineView6() {
  preset(*this, Hairline, SharedColor);
}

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
