/*
 * Registers the toolkit's small enumerations and reads a text alignment from text. Each
 * enumeration gets value equality; TextAlignment alone also gets a text converter here, which
 * hands the text to parse_text_alignment.
 */
#include "platform/ui/values/enums.h"

#include <stdexcept>
#include <string>

#include "platform/ui/core/text.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {

// Compares the trimmed word, but puts the text as given in the error message. An empty text
// matches no word and throws.
TextAlignment parse_text_alignment(std::string_view value) {
  auto word = text::trim(value);
  if (text::iequals(word, "Start")) {
    return TextAlignment::Start;
  }
  // Both spellings give the same value.
  if (text::iequals(word, "Center") || text::iequals(word, "Centre")) {
    return TextAlignment::Center;
  }
  if (text::iequals(word, "End")) {
    return TextAlignment::End;
  }
  throw std::invalid_argument("not a text alignment: '" + std::string(value) + "'");
}

PLATFORM_UI_REGISTER(TextAlignment) {
  register_value_equality<TextAlignment>();
  // Text that is no alignment makes the converter throw std::invalid_argument, as
  // parse_text_alignment does.
  register_text_converter<TextAlignment>([](std::string_view text) { return parse_text_alignment(text); });
}
PLATFORM_UI_REGISTER(LineBreakMode) {
  register_value_equality<LineBreakMode>();
}
PLATFORM_UI_REGISTER(Aspect) {
  register_value_equality<Aspect>();
}
PLATFORM_UI_REGISTER(StackOrientation) {
  register_value_equality<StackOrientation>();
}
PLATFORM_UI_REGISTER(ScrollOrientation) {
  register_value_equality<ScrollOrientation>();
}
PLATFORM_UI_REGISTER(ListViewCachingStrategy) {
  register_value_equality<ListViewCachingStrategy>();
}
PLATFORM_UI_REGISTER(SeparatorVisibility) {
  register_value_equality<SeparatorVisibility>();
}
PLATFORM_UI_REGISTER(ScrollBarVisibility) {
  register_value_equality<ScrollBarVisibility>();
}
PLATFORM_UI_REGISTER(FlyoutDisplayOptions) {
  register_value_equality<FlyoutDisplayOptions>();
}

}  // namespace platform::ui
