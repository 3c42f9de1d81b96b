/*
 * Reads font attributes and font sizes from text, and maps named sizes to points through one
 * table. That table serves both directions of lookup: by name when parsing, and by position when a
 * NamedSize is turned into its size. parse_font_size joins the two, so a text such as "Large" ends
 * as 22.
 */
#include "platform/ui/values/font.h"

#include <array>
#include <stdexcept>
#include <string>

#include "platform/ui/core/text.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {
namespace {

// Entries must stand in the order of the NamedSize enumerators, because named_font_size uses the
// enumerator's value as the index.
struct NamedSizeEntry {
  std::string_view name;
  NamedSize size;
  double points;
};

// One table for every platform and element type.
constexpr std::array<NamedSizeEntry, 10> kNamedSizes{{
    {"Default", NamedSize::Default, 17.0},
    {"Micro", NamedSize::Micro, 12.0},
    {"Small", NamedSize::Small, 14.0},
    {"Medium", NamedSize::Medium, 17.0},
    {"Large", NamedSize::Large, 22.0},
    {"Body", NamedSize::Body, 17.0},
    {"Header", NamedSize::Header, 17.0},
    {"Title", NamedSize::Title, 28.0},
    {"Subtitle", NamedSize::Subtitle, 22.0},
    {"Caption", NamedSize::Caption, 12.0},
}};

}  // namespace

// Combines the comma-separated parts as flags: "Bold,Italic" gives 1 | 2 = 3. Repeating a part
// changes nothing, and "None" adds no flag, so "None,Bold" is still Bold.
FontAttributes parse_font_attributes(std::string_view value) {
  auto result = FontAttributes::None;
  for (auto part : text::split(value, ',')) {
    if (text::iequals(part, "Bold")) {
      result = result | FontAttributes::Bold;
    } else if (text::iequals(part, "Italic")) {
      result = result | FontAttributes::Italic;
    } else if (!text::iequals(part, "None")) {
      throw std::invalid_argument("not font attributes: '" + std::string(value) + "'");
    }
  }
  return result;
}

NamedSize parse_named_size(std::string_view value) {
  for (const auto& entry : kNamedSizes) {
    if (text::iequals(entry.name, text::trim(value))) {
      return entry.size;
    }
  }
  throw std::invalid_argument("not a named font size: '" + std::string(value) + "'");
}

// The element type is left unnamed because the result does not depend on it. The size must be one
// of the declared enumerators, since it indexes the table directly.
double named_font_size(NamedSize size, const rtti::Type&) {
  return kNamedSizes[static_cast<std::size_t>(size)].points;
}

double parse_font_size(std::string_view value, const rtti::Type& element_type) {
  // A number is tried first and used as it is; only a text that is no number is looked up as a
  // name. Zero is accepted.
  if (auto number = text::parse_double(value)) {
    if (*number < 0.0) {
      throw std::invalid_argument("a font size cannot be negative: '" + std::string(value) + "'");
    }
    return *number;
  }
  return named_font_size(parse_named_size(value), element_type);
}

PLATFORM_UI_REGISTER(NamedSize) {
  register_value_equality<NamedSize>();
  register_text_converter<NamedSize>([](std::string_view text) { return parse_named_size(text); });
}
PLATFORM_UI_REGISTER(FontAttributes) {
  register_value_equality<FontAttributes>();
  register_text_converter<FontAttributes>([](std::string_view text) { return parse_font_attributes(text); });
}

}  // namespace platform::ui
