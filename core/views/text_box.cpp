#include "core/views/text_box.h"

namespace varrowick {
namespace {

using platform::ui::Color;

// The placeholder's colour: a grey that stays readable on the light panels the entries sit on.
constexpr const char* kPlaceholderColorText = "#9B9B9B";

}  // namespace

const platform::ui::BindablePropertyPtr TextBox::LineColorProperty =
    platform::ui::bindable<TextBox, Color>("LineColor", Color::Default);

TextBox::TextBox() {
  set_placeholder_color(Color::from_hex(kPlaceholderColorText));
}

PLATFORM_RTTI_REGISTER(TextBox, "Varrowick.TextBox", "Varrowick") {
  type.base<platform::ui::Entry>().constructor();
}

}  // namespace varrowick
