#pragma once
// Fonts: named font sizes, font attributes and the conversion of a font-size text.

#include <string_view>

namespace platform::rtti {
class Type;
}

namespace platform::ui {

enum class NamedSize { Default, Micro, Small, Medium, Large, Body, Header, Title, Subtitle, Caption };

// Flags: Bold | Italic.
enum class FontAttributes { None = 0, Bold = 1, Italic = 2 };
constexpr FontAttributes operator|(FontAttributes a, FontAttributes b) {
  return static_cast<FontAttributes>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool has_flag(FontAttributes value, FontAttributes flag) {
  return (static_cast<int>(value) & static_cast<int>(flag)) != 0;
}

// "Bold", "Italic", "None" or "Bold,Italic"; std::invalid_argument otherwise.
FontAttributes parse_font_attributes(std::string_view text);
// A named size by name ("Small", "Medium", ...), ignoring case; std::invalid_argument otherwise.
NamedSize parse_named_size(std::string_view text);
// The size in device-independent units of a named size on the running platform, for an element type
// (labels and buttons share the table; the type is there so that a head could refine it).
double named_font_size(NamedSize size, const rtti::Type& element_type);
// A font-size text: a number, or a named size converted for the element type.
double parse_font_size(std::string_view text, const rtti::Type& element_type);

}  // namespace platform::ui
