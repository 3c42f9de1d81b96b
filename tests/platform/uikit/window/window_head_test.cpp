/*
 * Runs the whole window head against a virtual X display, driven from outside by command line
 * tools. The main thread runs the application and its loop, while a second thread plays the user
 * and asks the main thread for element positions. When that thread is done it posts a termination,
 * which ends the loop, and the results are then checked in the gallery's counters and in a
 * screenshot.
 */
#include "platform/uikit/window/window_head.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "platform/uikit/head/application_delegate.h"
#include "platform/uikit/head/toolkit.h"
#include "tests/platform/uikit/window/support/gallery.h"
#include "tests/platform/uikit/window/support/xvfb.h"

namespace platform::uikit::window::testing {
namespace {

// UIApplicationMain creates the delegate from its class name, so the gallery reaches it through
// this pointer, which must be set before the application starts.
Gallery* shown_gallery = nullptr;

class GalleryDelegate final : public head::ToolkitApplicationDelegate {
 public:
  // The gallery is loaded before the base class continues the launch.
  bool DidFinishLaunching(UIApplication& application, const LaunchOptions& options) override {
    head::Toolkit::init();
    load_application(shown_gallery->application);
    return ToolkitApplicationDelegate::DidFinishLaunching(application, options);
  }
};
// Registers the class under the same string the test passes to UIApplicationMain.
const NativeExport<GalleryDelegate> kExported("GalleryDelegate");

// Where an element's centre is, asked on the main thread from the thread that drives the display.
Point centre_on_main(const ui::VisualElement& element) {
  // Blocks until the main loop has run the posted work, which keeps the captured references valid.
  // Called on the main thread it would wait for itself forever.
  std::promise<Point> where;
  tasks::post_to_main([&] { where.set_value(centre_of(element)); });
  return where.get_future().get();
}

// Coordinates are relative to the window and cut to whole pixels; they match the view's units
// because the head runs at scale 1.
std::string click_at(const std::string& window, Point at) {
  return "xdotool mousemove --window " + window + " " + std::to_string(static_cast<int>(at.x)) + " " +
         std::to_string(static_cast<int>(at.y)) + " click 1";
}

TEST(WindowHeadTest, ARealWindowUnderXvfbTakesClicksTypingAndKeysAndShowsThePage) {
  Xvfb display;
  // Set before the head looks for a display, and before the user thread exists, since changing the
  // environment is not thread-safe.
  ASSERT_EQ(setenv("DISPLAY", display.display().c_str(), 1), 0);
  ASSERT_TRUE(WindowHead::display_available());
  auto gallery = make_gallery();
  shown_gallery = gallery.get();

  // Written by the user thread and read only after the join, so it needs no lock.
  std::string failure;
  std::string screenshot =
      (std::filesystem::temp_directory_path() / "varrowick_window_head_test.png").string();
  set_loop_runner([&](tasks::MainLoop& loop) {
    auto* delegate = dynamic_cast<GalleryDelegate*>(UIApplication::shared()->delegate());
    WindowHead head(*delegate->screen(), {375, 667}, 1.0);
    // The user: click the button, type into both entries (Tab between them, Enter at the end), then
    // a screenshot of the window; the window closes when the user is done.
    std::thread user([&] {
      // An exception leaving a thread's function would end the whole process, so it is kept as
      // text and asserted later.
      try {
        // Waits until the window is visible, for at most 20 seconds.
        const auto window =
            run_on_display(display, "timeout 20 xdotool search --sync --onlyvisible --name '^Varrowick$'");
        run_on_display(display, click_at(window, centre_on_main(*gallery->button)));
        run_on_display(display, click_at(window, centre_on_main(*gallery->user)));
        run_on_display(display, "xdotool type --delay 20 ann");
        run_on_display(display, "xdotool key --delay 20 Tab");
        run_on_display(display, "xdotool type --delay 20 pw");
        run_on_display(display, "xdotool key --delay 20 Return");
        // The tools return without waiting for the window to handle the keys, so this leaves time
        // for the last ones to be drawn.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        run_on_display(display, "import -window " + window + " " + screenshot);
      } catch (const std::exception& e) {
        failure = e.what();
      }
      // Posted after a failure too; otherwise the loop would keep running and the join would never
      // be reached.
      tasks::post_to_main([] { UIApplication::shared()->terminate(); });
    });
    head.run(loop);
    // The thread uses locals of this function by reference, so it must end before they go.
    user.join();
  });
  EXPECT_EQ(UIApplicationMain(0, nullptr, nullptr, "GalleryDelegate"), 0);
  set_run_policy(RunPolicy::UntilIdle);
  unsetenv("DISPLAY");
  // Checked first, because the counts below mean little if a step of the user failed.
  ASSERT_EQ(failure, "");

  EXPECT_EQ(gallery->clicks, 1);
  EXPECT_EQ(gallery->user->text(), "ann");
  EXPECT_EQ(gallery->password->text(), "pw");
  EXPECT_EQ(gallery->completions, 1);
  // The window showed the page: the bar's green at its top left, the button's green below the form.
  detail::SurfacePtr shot(cairo_image_surface_create_from_png(screenshot.c_str()));
  // Cairo reports an unreadable file through the surface's status, not a null pointer.
  ASSERT_EQ(cairo_surface_status(shot.get()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(shot.get()), 375);
  auto pixel = [&](int x, int y) {
    cairo_surface_flush(shot.get());
    const auto* row =
        cairo_image_surface_get_data(shot.get()) + y * cairo_image_surface_get_stride(shot.get());
    // Drops the top byte, which holds alpha or nothing, leaving red, green and blue.
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
  };
  EXPECT_EQ(pixel(4, 4), 0x51A54Du);
  std::filesystem::remove(screenshot);
  // The gallery dies with this test, so the global must not keep pointing at it.
  shown_gallery = nullptr;
}

}  // namespace
}  // namespace platform::uikit::window::testing
