#pragma once
// Snapshots: what the screen shows, drawn as the window draws it, written to a PNG file. No display is
// needed.

#include <filesystem>
#include <string>

#include "platform/uikit/window/window_screen.h"

namespace platform::uikit::window {

// Draws the screen at its size times `scale` into `file`. Returns an empty text, or what went wrong.
std::string write_snapshot(WindowScreen& screen, const std::filesystem::path& file, double scale = 1.0);

}  // namespace platform::uikit::window
