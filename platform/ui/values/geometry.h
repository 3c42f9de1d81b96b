#pragma once
// Sizes and rectangles in device-independent units.

namespace platform::ui {

struct Size {
  double width = 0.0;
  double height = 0.0;
  friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform::ui
