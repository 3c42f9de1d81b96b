#pragma once
// GridLength: the height of a grid row or the width of a column: absolute, sized to its content (auto)
// or a share of the space left (star).

#include <string>
#include <string_view>

namespace platform::ui {

enum class GridUnitType { Absolute, Auto, Star };

struct GridLength {
  double value = 1.0;
  GridUnitType unit = GridUnitType::Star;

  constexpr GridLength() = default;
  constexpr explicit GridLength(double absolute) : value(absolute), unit(GridUnitType::Absolute) {}
  constexpr GridLength(double v, GridUnitType u) : value(v), unit(u) {}

  constexpr bool is_absolute() const { return unit == GridUnitType::Absolute; }
  constexpr bool is_auto() const { return unit == GridUnitType::Auto; }
  constexpr bool is_star() const { return unit == GridUnitType::Star; }

  // "Auto", "*", "2*" or a number; std::invalid_argument otherwise (also for a negative length).
  static GridLength parse(std::string_view text);
  std::string to_string() const;

  friend constexpr bool operator==(const GridLength&, const GridLength&) = default;

  static const GridLength Auto;
  static const GridLength Star;
};

inline constexpr GridLength GridLength::Auto{1.0, GridUnitType::Auto};
inline constexpr GridLength GridLength::Star{1.0, GridUnitType::Star};

}  // namespace platform::ui
