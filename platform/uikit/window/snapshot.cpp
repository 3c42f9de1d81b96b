/*
 * Renders the screen through cairo and saves the image as PNG, returning failures as text.
 */
#include "platform/uikit/window/snapshot.h"

namespace platform::uikit::window {

std::string write_snapshot(WindowScreen& screen, const std::filesystem::path& file, double scale) {
  auto image = screen.render(scale);
  // Cairo marks a failed surface by its status, not by null, so it is checked first.
  if (auto status = cairo_surface_status(image.get()); status != CAIRO_STATUS_SUCCESS) {
    return std::string("cannot draw the snapshot: ") + cairo_status_to_string(status);
  }
  if (auto status = cairo_surface_write_to_png(image.get(), file.c_str()); status != CAIRO_STATUS_SUCCESS) {
    return "cannot write " + file.string() + ": " + cairo_status_to_string(status);
  }
  return {};
}

}  // namespace platform::uikit::window
