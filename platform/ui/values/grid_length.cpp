/*
 * Converts grid lengths to and from text and registers them with the toolkit. parse tells the
 * three units apart by the word "Auto", a trailing star, or a bare number, and to_string writes
 * those same forms.
 */
#include "platform/ui/values/grid_length.h"

#include <stdexcept>

#include "platform/ui/core/text.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {

GridLength GridLength::parse(std::string_view value) {
  auto word = text::trim(value);
  // Declared to return a GridLength, though it only throws, so that it can stand as the other arm
  // of the conditional expressions below.
  auto fail = [&]() -> GridLength {
    throw std::invalid_argument("not a grid length: '" + std::string(value) + "'");
  };
  if (text::iequals(word, "Auto")) {
    return GridLength::Auto;
  }
  if (!word.empty() && word.back() == '*') {
    word.remove_suffix(1);
    // A star with nothing before it means one share. Otherwise the rest is the share: "2*" leaves
    // "2" and gives 2 with the Star unit.
    if (text::trim(word).empty()) {
      return GridLength::Star;
    }
    auto share = text::parse_double(word);
    return share && *share >= 0.0 ? GridLength(*share, GridUnitType::Star) : fail();
  }
  auto absolute = text::parse_double(word);
  return absolute && *absolute >= 0.0 ? GridLength(*absolute) : fail();
}

std::string GridLength::to_string() const {
  switch (unit) {
    case GridUnitType::Auto:
      return "Auto";
    case GridUnitType::Star:
      // A single share is written without its number, the form parse reads as GridLength::Star.
      return value == 1.0 ? "*" : text::format_double(value) + "*";
    case GridUnitType::Absolute:
      // Absolute lengths go on to the plain number after the switch.
      break;
  }
  return text::format_double(value);
}

PLATFORM_UI_REGISTER(GridUnitType) {
  register_value_equality<GridUnitType>();
}

PLATFORM_UI_REGISTER(GridLength) {
  register_value_equality<GridLength>();
  register_text_converter<GridLength>([](std::string_view text) { return GridLength::parse(text); });
  type.constructor()
      .constructor_with<double>()
      .constructor_with<double, GridUnitType>()
      .static_method("Parse", [](const std::string& text) { return GridLength::parse(text); })
      .static_field("Auto", &GridLength::Auto)
      .static_field("Star", &GridLength::Star);
}

}  // namespace platform::ui
