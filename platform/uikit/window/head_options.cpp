/*
 * Reads the command line from left to right into HeadOptions and throws std::invalid_argument at
 * the first option it cannot accept. Values go through number(), which wants the whole text to be
 * a number. An option given twice keeps its last value. The limit on pixels is checked after the
 * loop, since size and scale may come in either order.
 */
#include "platform/uikit/window/head_options.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>

namespace platform::uikit::window {
namespace {

std::optional<double> number(std::string_view text) {
  double value = 0;
  // from_chars ignores the locale and needs no terminating null, which a string_view piece does
  // not have. Checking the end refuses trailing text such as "2x".
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

ui::Size parse_size(std::string_view text) {
  // Splits at the first x, so "430x800" gives 430 and 800, while "430x800x2" fails because "800x2"
  // is not a number.
  const auto x = text.find('x');
  auto width = x == std::string_view::npos ? std::nullopt : number(text.substr(0, x));
  auto height = x == std::string_view::npos ? std::nullopt : number(text.substr(x + 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > HeadOptions::kMaxSide ||
      *height > HeadOptions::kMaxSide) {
    throw std::invalid_argument("--size wants WIDTHxHEIGHT, each 1 to 8192: " + std::string(text));
  }
  return {*width, *height};
}

}  // namespace

HeadOptions parse_head_options(int argc, const char* const* argv) {
  HeadOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // Moves the loop index past the value it returns, so it must run just once per option.
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) {
        throw std::invalid_argument(std::string(option) + " needs a value");
      }
      return argv[++i];
    };
    if (option == "--snapshot") {
      options.snapshot = std::string(value());
      if (options.snapshot->empty()) {
        throw std::invalid_argument("--snapshot needs a file name");
      }
    } else if (option == "--size") {
      options.size = parse_size(value());
    } else if (option == "--scale") {
      const auto text = value();
      auto scale = number(text);
      if (!scale || *scale <= 0 || *scale > HeadOptions::kMaxScale) {
        throw std::invalid_argument("--scale wants a factor above 0 and at most 4: " + std::string(text));
      }
      options.scale = scale;
    } else {
      throw std::invalid_argument("unknown option " + std::string(option));
    }
  }
  const double scale = options.scale.value_or(1.0);
  // The longer side counts: 8192 at scale 2 is exactly 16384 and passes, at scale 3 it is 24576
  // and is refused.
  if (std::max(options.size.width, options.size.height) * scale > HeadOptions::kMaxPixels) {
    throw std::invalid_argument("--size times --scale is more than 16384 pixels on a side");
  }
  return options;
}

}  // namespace platform::uikit::window
