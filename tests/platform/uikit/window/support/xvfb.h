#pragma once
// A virtual X display for one test: Xvfb on a display number it picks itself (listening on no network
// port), stopped when the object goes.

#include <sys/types.h>

#include <string>

namespace platform::uikit::window::testing {

class Xvfb {
 public:
  // Starts Xvfb at 1280x800 and waits until it takes connections; std::runtime_error when it cannot.
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // ":N"
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Runs a shell command line with DISPLAY set to the display and gives what it printed (trailing newline
// removed); std::runtime_error when it fails.
std::string run_on_display(const Xvfb& display, const std::string& command);

}  // namespace platform::uikit::window::testing
