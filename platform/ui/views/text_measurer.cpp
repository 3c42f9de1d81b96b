/*
 * Estimates text sizes by counting characters, and holds the one measurer that replaces this
 * estimate for the whole process. Installing a measurer also raises a counter, which callers
 * compare to notice that sizes they kept are stale.
 */
#include "platform/ui/views/text_measurer.h"

#include <algorithm>
#include <cmath>

namespace platform::ui {
namespace {

constexpr double kCharacterWidth = 0.55;  // of the font size, an average over Latin text
constexpr double kLineHeight = 1.2;       // of the font size

std::shared_ptr<const TextMeasurer>& installed() {
  static std::shared_ptr<const TextMeasurer> measurer;
  return measurer;
}

std::uint64_t& generation() {
  static std::uint64_t count = 0;
  return count;
}

}  // namespace

Size ApproximateTextMeasurer::measure(const TextRun& run, double width_constraint) const {
  const double line_height = run.font_size * kLineHeight;
  if (run.text.empty()) {
    return {0.0, line_height};
  }
  // Characters, not bytes: UTF-8 continuation bytes do not count.
  auto characters = static_cast<double>(std::count_if(run.text.begin(), run.text.end(), [](char c) {
    // "é" is the bytes C3 A9: A9 masks to 80 and is skipped, so it counts once.
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
  double width = characters * run.font_size * kCharacterWidth;
  if (!run.wrap || !std::isfinite(width_constraint) || width <= width_constraint || width_constraint <= 0.0) {
    // A zero or negative constraint leaves here with width 0, before the division below.
    return {std::min(width, std::max(width_constraint, 0.0)), line_height};
  }
  // 40 characters at size 10 are 220 wide: within 100 they take 3 lines, 36 high; with max_lines
  // 2, 24.
  double lines = std::ceil(width / width_constraint);
  if (run.max_lines > 0) {
    lines = std::min(lines, static_cast<double>(run.max_lines));
  }
  return {width_constraint, lines * line_height};
}

const TextMeasurer& text_measurer() {
  static const ApproximateTextMeasurer kApproximation;
  const auto& measurer = installed();
  return measurer ? *measurer : kApproximation;
}

void set_text_measurer(std::shared_ptr<const TextMeasurer> measurer) {
  installed() = std::move(measurer);
  ++generation();
}

std::uint64_t text_measurer_generation() {
  return generation();
}

}  // namespace platform::ui
