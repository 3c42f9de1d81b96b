#pragma once
// The layout pass: measures and arranges a tree at a screen size, so that every visual element in it has
// its bounds (X, Y, Width, Height; relative to its parent).

#include "platform/ui/elements/visual_element.h"
#include "platform/ui/values/geometry.h"

namespace platform::ui {

// Lays out `root` (a page, usually the application's main page) to fill the screen.
void lay_out(VisualElement& root, Size screen);

}  // namespace platform::ui
