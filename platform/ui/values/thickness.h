#pragma once
// Thickness: the four sides of a margin or padding.

#include <string_view>

namespace platform::ui {

struct Thickness {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;

  constexpr Thickness() = default;
  constexpr explicit Thickness(double uniform)
      : left(uniform), top(uniform), right(uniform), bottom(uniform) {}
  constexpr Thickness(double horizontal, double vertical)
      : left(horizontal), top(vertical), right(horizontal), bottom(vertical) {}
  constexpr Thickness(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}

  constexpr double horizontal() const { return left + right; }
  constexpr double vertical() const { return top + bottom; }

  // "10", "10,5" (horizontal, vertical) or "1,2,3,4" (left, top, right, bottom); std::invalid_argument
  // otherwise.
  static Thickness parse(std::string_view text);

  friend constexpr bool operator==(const Thickness&, const Thickness&) = default;
};

}  // namespace platform::ui
