/*
 * Reads a thickness from text and registers the type with that parser, so the text converter and
 * the static Parse method accept the same forms. Each comma-separated part must be a number, and
 * the count of numbers then picks the constructor.
 */
#include "platform/ui/values/thickness.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/core/text.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {

Thickness Thickness::parse(std::string_view value) {
  std::vector<double> numbers;
  for (auto part : text::split(value, ',')) {
    auto number = text::parse_double(part);
    if (!number) {
      throw std::invalid_argument("not a thickness: '" + std::string(value) + "'");
    }
    numbers.push_back(*number);
  }
  // "10,5" makes left and right 10 and top and bottom 5. Three numbers fit no constructor, so
  // "1,2,3" throws just as a part that is no number does.
  switch (numbers.size()) {
    case 1:
      return Thickness(numbers[0]);
    case 2:
      return Thickness(numbers[0], numbers[1]);
    case 4:
      return Thickness(numbers[0], numbers[1], numbers[2], numbers[3]);
    default:
      throw std::invalid_argument("not a thickness: '" + std::string(value) + "'");
  }
}

PLATFORM_UI_REGISTER(Thickness) {
  register_value_equality<Thickness>();
  register_text_converter<Thickness>([](std::string_view text) { return Thickness::parse(text); });
  type.constructor()
      .constructor_with<double>()
      .constructor_with<double, double>()
      .constructor_with<double, double, double, double>()
      .static_method("Parse", [](const std::string& text) { return Thickness::parse(text); });
}

}  // namespace platform::ui
