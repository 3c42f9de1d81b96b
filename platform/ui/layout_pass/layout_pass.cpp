/*
 * Measures the root against the screen, then gives it the whole screen whatever size it wanted.
 */
#include "platform/ui/layout_pass/layout_pass.h"

namespace platform::ui {

void lay_out(VisualElement& root, Size screen) {
  root.measure(screen.width, screen.height);
  root.layout({0.0, 0.0, screen.width, screen.height});
}

}  // namespace platform::ui
