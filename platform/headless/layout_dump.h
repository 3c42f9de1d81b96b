#pragma once
// The laid-out tree of what a screen shows, as text for a person to review and for tests to keep: one
// element a line, indented by depth, with its kind, its frame on screen and every value that decides
// how it looks, so that a changed colour, size, text or setting shows as a changed line.

#include <string>

namespace platform::ui::headless {

// What the current application shows (its front page with the bars, menus and lists it draws, the
// pop-up pages, the alert and the loading indicator) as the last layout pass placed it:
//
//   Label @20,104.5 335x20.5 FontSize=14 Text="Details" TextColor=#FF757575
//
// After the kind and, for a visual element, "@x,y widthxheight" in screen units (from the screen's top
// left corner), come the values the element holds (set by code or markup, bound, or from a style),
// sorted by name, then the layout values it has without holding them (a frame's own padding). Values
// held by no one are the toolkit's defaults and are left out.
std::string layout_dump();

}  // namespace platform::ui::headless
