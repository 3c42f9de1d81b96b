#pragma once
// The window head's command-line options: `--snapshot FILE.png` draws the first screen into a file
// instead of opening a window, `--size WIDTHxHEIGHT` sets the screen's size in device-independent units
// and `--scale FACTOR` the device pixels per unit.

#include <optional>
#include <string>

#include "platform/ui/values/geometry.h"

namespace platform::uikit::window {

struct HeadOptions {
  static constexpr ui::Size kDefaultSize{430, 800};
  static constexpr double kMaxScale = 4.0;
  static constexpr double kMaxSide = 8192.0;
  static constexpr double kMaxPixels = 16384.0;

  std::optional<std::string> snapshot;
  ui::Size size = kDefaultSize;
  // None: the display's own scale (a snapshot: 1).
  std::optional<double> scale;
};

// std::invalid_argument naming the option for an unknown or malformed one.
HeadOptions parse_head_options(int argc, const char* const* argv);

// The usage line of the options.
inline constexpr const char* kHeadUsage = "[--snapshot FILE.png] [--size WIDTHxHEIGHT] [--scale FACTOR]";

}  // namespace platform::uikit::window
