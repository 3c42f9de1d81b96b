#pragma once
// Geometry and colour values of the native drawing layer.

namespace platform::uikit {

struct CGRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const CGRect&, const CGRect&) = default;
};

// A colour of the drawing layer: red, green, blue and alpha, each 0 to 1.
struct CGColor {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;
  friend bool operator==(const CGColor&, const CGColor&) = default;
};

}  // namespace platform::uikit
