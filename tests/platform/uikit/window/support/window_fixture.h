#pragma once
// A window screen over the gallery at phone size, drawn once so that the pointer finds its parts.

#include <gtest/gtest.h>

#include <memory>

#include "platform/tasks/main_loop.h"
#include "platform/uikit/head/toolkit_screen.h"
#include "platform/uikit/window/window_screen.h"
#include "tests/platform/uikit/window/support/gallery.h"

namespace platform::uikit::window::testing {

class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit_.show(gallery_->application);
    screen_ = std::make_unique<WindowScreen>(toolkit_);
    redraw();
  }

  // Runs posted work, then draws (as the window does after every event).
  void redraw() {
    loop_.run_pending();
    screen_->render(1.0);
  }
  void click(Point at) {
    screen_->pointer_down(at);
    screen_->pointer_up(at);
    redraw();
  }
  void click(const ui::VisualElement& element) { click(centre_of(element)); }

  tasks::MainLoop loop_;
  std::unique_ptr<Gallery> gallery_ = make_gallery();
  head::ToolkitScreen toolkit_{ui::Size{375, 667}};
  std::unique_ptr<WindowScreen> screen_;
};

}  // namespace platform::uikit::window::testing
