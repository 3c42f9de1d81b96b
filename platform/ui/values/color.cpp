/*
 * Turns text into colours and colours back into text, and registers the colour types with the
 * toolkit. Text goes through parse, which tries the name table first and then reads hexadecimal
 * digits, so only the second step reports a bad text. The registered text converter takes the same
 * path. to_hex writes a form that parse reads back, with components rounded to whole bytes.
 */
#include "platform/ui/values/color.h"

#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/ui/core/text.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {
namespace {

struct NamedColor {
  std::string_view name;
  Color color;
};

// Each entry of the colour list gives its name as text and the constant of that name, so the table
// follows the list without further edits.
#define PLATFORM_UI_COLOR_ENTRY(Name, Argb) NamedColor{#Name, Color::Name},
constexpr std::array kNamedColors{PLATFORM_UI_NAMED_COLORS(PLATFORM_UI_COLOR_ENTRY)};
#undef PLATFORM_UI_COLOR_ENTRY

int hex_digit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Rounds to the nearest byte, halves upwards: 0.5 gives 127.5 and so 128. A fraction in 0..1 stays
// within 0..255, which to_hex needs for its two digits.
int to_byte(double fraction) {
  return static_cast<int>(std::lround(fraction * 255.0));
}

}  // namespace

Color Color::from_hex(std::string_view text) {
  auto digits = text::trim(text);
  if (!digits.empty() && digits.front() == '#') {
    digits.remove_prefix(1);
  }
  std::array<int, 8> values{};
  // Reads at most eight digits, the size of the array; a longer text is rejected by its length in
  // the switch below.
  for (std::size_t i = 0; i < digits.size() && i < values.size(); ++i) {
    values[i] = hex_digit(digits[i]);
    if (values[i] < 0) {
      throw std::invalid_argument("not a hexadecimal colour: '" + std::string(text) + "'");
    }
  }
  auto pair = [&](std::size_t i) { return values[i] * 16 + values[i + 1]; };
  // A short digit stands for itself doubled: F gives 15 * 17 = 255 and 8 gives 136, the same as FF
  // and 88.
  auto twice = [&](std::size_t i) { return values[i] * 17; };
  switch (digits.size()) {
    case 3:
      return from_rgb(twice(0), twice(1), twice(2));
    case 4:
      // Alpha comes first in the text but last in the call, hence index 0 at the end.
      return from_rgba(twice(1), twice(2), twice(3), twice(0));
    case 6:
      return from_rgb(pair(0), pair(2), pair(4));
    case 8:
      return from_rgba(pair(2), pair(4), pair(6), pair(0));
    default:
      throw std::invalid_argument("not a hexadecimal colour: '" + std::string(text) + "'");
  }
}

std::optional<Color> Color::from_name(std::string_view name) {
  name = text::trim(name);
  for (const auto& entry : kNamedColors) {
    if (text::iequals(entry.name, name)) {
      return entry.color;
    }
  }
  // Default is declared apart from the named colours, so the table does not find it. Accepting it
  // here also lets the "default" written by to_hex be read back.
  if (text::iequals(name, "Default")) {
    return Color::Default;
  }
  return std::nullopt;
}

Color Color::parse(std::string_view text) {
  if (auto named = from_name(text)) {
    return *named;
  }
  return from_hex(text);
}

std::string Color::to_hex() const {
  if (is_default()) {
    return "default";
  }
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "#";
  // Alpha leads, matching the eight-digit form from_hex reads: opaque red gives "#FFFF0000".
  for (double component : {a_, r_, g_, b_}) {
    int byte = to_byte(component);
    out += kDigits[byte / 16];
    out += kDigits[byte % 16];
  }
  return out;
}

PLATFORM_UI_REGISTER(ColorMode) {
  register_value_equality<ColorMode>();
}

PLATFORM_UI_REGISTER(Color) {
  register_value_equality<Color>();
  register_text_converter<Color>([](std::string_view text) { return Color::parse(text); });
  type.constructor()
      .constructor_with<double, double, double>()
      .constructor_with<double, double, double, double>()
      .static_method("FromHex", [](const std::string& hex) { return Color::from_hex(hex); })
      .static_method("FromRgba", [](std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t a) {
        return Color::from_rgba(r, g, b, a);
      });
#define PLATFORM_UI_COLOR_FIELD(Name, Argb) type.static_field(#Name, &Color::Name);
  PLATFORM_UI_NAMED_COLORS(PLATFORM_UI_COLOR_FIELD)
#undef PLATFORM_UI_COLOR_FIELD
  type.static_field("Default", &Color::Default);
}

}  // namespace platform::ui
