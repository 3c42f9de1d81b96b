#pragma once
// Color: red, green, blue and alpha as fractions 0..1, with a mode. The default colour (Color{}) is in
// the default mode with all components 0: it means "not set", and views draw their own colour for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/values/named_colors.h"

namespace platform::ui {

enum class ColorMode { Default, Rgb };

class Color {
 public:
  constexpr Color() = default;
  // Components are clamped to 0..1.
  constexpr Color(double r, double g, double b, double a = 1.0)
      : r_(clamp(r)), g_(clamp(g)), b_(clamp(b)), a_(clamp(a)), mode_(ColorMode::Rgb) {}

  // From 0..255 components.
  static constexpr Color from_rgba(int r, int g, int b, int a) {
    return Color(r / 255.0, g / 255.0, b / 255.0, a / 255.0);
  }
  static constexpr Color from_rgb(int r, int g, int b) { return from_rgba(r, g, b, 255); }
  static constexpr Color from_argb32(std::uint32_t argb) {
    return from_rgba(static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                     static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24));
  }
  // "#RGB", "#ARGB", "#RRGGBB" or "#AARRGGBB" (the '#' may be left out); std::invalid_argument otherwise.
  static Color from_hex(std::string_view text);
  // A named colour by its name, ignoring case ("White", "whitesmoke").
  static std::optional<Color> from_name(std::string_view name);
  // A colour name or a hexadecimal text; std::invalid_argument when it is neither.
  static Color parse(std::string_view text);

  constexpr double r() const { return r_; }
  constexpr double g() const { return g_; }
  constexpr double b() const { return b_; }
  constexpr double a() const { return a_; }
  constexpr ColorMode mode() const { return mode_; }
  constexpr bool is_default() const { return mode_ == ColorMode::Default; }

  // "#AARRGGBB" (components rounded to 0..255); "default" for the default colour.
  std::string to_hex() const;

  friend constexpr bool operator==(const Color&, const Color&) = default;

#define PLATFORM_UI_DECLARE_COLOR(Name, Argb) static const Color Name;
  PLATFORM_UI_NAMED_COLORS(PLATFORM_UI_DECLARE_COLOR)
#undef PLATFORM_UI_DECLARE_COLOR
  static const Color Default;

 private:
  static constexpr double clamp(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
  }

  double r_ = 0.0;
  double g_ = 0.0;
  double b_ = 0.0;
  double a_ = 0.0;
  ColorMode mode_ = ColorMode::Default;
};

#define PLATFORM_UI_DEFINE_COLOR(Name, Argb) inline constexpr Color Color::Name = Color::from_argb32(Argb);
PLATFORM_UI_NAMED_COLORS(PLATFORM_UI_DEFINE_COLOR)
#undef PLATFORM_UI_DEFINE_COLOR
inline constexpr Color Color::Default{};

}  // namespace platform::ui
