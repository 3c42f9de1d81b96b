#pragma once
// WindowHead: a real window (SDL2) showing a WindowScreen. It turns SDL's mouse, wheel, key and text
// events into the screen's input, runs the main loop's work between them and draws a frame whenever
// something may have changed. HiDPI: the window is drawn at the display's scale.

#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/tasks/main_loop.h"
#include "platform/uikit/window/window_screen.h"

namespace platform::uikit::window {

class WindowHead {
 public:
  // Whether a window can be opened here (SDL's video starts on some display).
  static bool display_available();

  // Opens the window at `size` units; `scale` overrides the display's scale. std::runtime_error when the
  // window cannot be opened.
  WindowHead(head::ToolkitScreen& screen, ui::Size size, std::optional<double> scale,
             WindowScreen::Options options = {});
  ~WindowHead();
  WindowHead(const WindowHead&) = delete;
  WindowHead& operator=(const WindowHead&) = delete;

  // Runs until the window is closed or the application terminates.
  void run(tasks::MainLoop& loop);

  WindowScreen& screen() { return *screen_; }

 private:
  struct WindowRelease {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };

  void handle(const SDL_Event& event);
  void present();
  Point to_units(double x, double y) const;
  void fit_to_window();

  std::unique_ptr<WindowScreen> screen_;
  std::unique_ptr<SDL_Window, WindowRelease> window_;
  // The part of the scale that SDL does not apply itself (X11 has no scaled windows).
  double extra_scale_ = 1.0;
  bool closed_ = false;
  bool dirty_ = true;
};

}  // namespace platform::uikit::window
