#pragma once
// Collects what a screen shows, in drawing order, with the text line of each element.

#include <vector>

#include "platform/headless/headless_screen.h"

namespace platform::ui::headless {

// The application's front page (modal or main) and the pop-up pages above it, then the alert and the
// loading indicator.
std::vector<ShownElement> collect_shown();

}  // namespace platform::ui::headless
