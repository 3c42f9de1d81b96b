#pragma once
// WindowScreen: the window head without the window. It lays out and draws a toolkit screen with Cairo
// and Pango and acts on pointer, wheel and key input as a desktop user expects: a click taps, the
// wheel and a drag scroll, a list pulled down past its top refreshes, a right click or a long press opens
// a row's context actions, Tab moves between entries, Enter completes, Escape closes or goes back.
// The SDL window feeds it; tests and snapshots drive it directly. Main thread only.

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/views/text_views.h"
#include "platform/uikit/head/toolkit_screen.h"
#include "platform/uikit/window/hit_map.h"
#include "platform/uikit/window/image_store.h"
#include "platform/uikit/window/interaction.h"
#include "platform/uikit/window/painter.h"
#include "platform/uikit/window/scan_from_file.h"
#include "platform/uikit/window/text_engine.h"

namespace platform::uikit::window {

enum class PointerButton { Primary, Secondary };
enum class Key { Tab, Enter, Escape, Backspace };

class WindowScreen {
 public:
  // How far a list is pulled down past its top before it refreshes, and how long a press lasts before it
  // opens a row's context actions.
  static constexpr double kPullToRefresh = 60.0;
  static constexpr double kLongPressSeconds = 0.5;

  struct Options {
    // Where plain image file names are looked up as embedded resources (see ImageStore).
    std::vector<std::string> bundle_modules;
  };

  // Installs Pango as the layout pass's text measurer for the screen's lifetime.
  explicit WindowScreen(head::ToolkitScreen& screen, Options options = {});
  ~WindowScreen();
  WindowScreen(const WindowScreen&) = delete;
  WindowScreen& operator=(const WindowScreen&) = delete;

  ui::Size size() const { return screen_.headless().size(); }
  void resize(ui::Size size);

  // Lays out what is shown and draws it into `context` at `scale` device pixels per unit.
  void draw(cairo_t* context, double scale);
  // The screen drawn into a new image of its size times `scale`.
  detail::SurfacePtr render(double scale);
  // Something turns on screen (a spinner), so frames are wanted without input.
  bool animating() const;
  // The time spinners and long presses go by, in seconds.
  void tick(double seconds);

  // Input, in device-independent units from the window's top left corner.
  void pointer_down(Point at, PointerButton button = PointerButton::Primary);
  void pointer_move(Point at);
  void pointer_up(Point at);
  // `steps` of scrolling up (positive) or down (negative); a wheel notch is one step.
  void wheel(Point at, double steps);
  void key(Key key, bool shift = false);
  void text_input(const std::string& text);
  // An input method's text being composed (empty: the composition ended).
  void text_editing(std::string composition);
  // A file dropped onto the window: on a scanner page its picture is scanned. Gives what went wrong (empty
  // when it was scanned); the fault is also shown in the scan pop-up.
  std::string drop_file(const std::filesystem::path& path);

  // The entry or search bar with keyboard focus, or null.
  ui::VisualElement* focused() const;
  const HitMap& hits() const { return hits_; }
  const Interaction& interaction() const { return interaction_; }

 private:
  ui::headless::HeadlessScreen& headless() { return screen_.headless(); }
  void act(const HitRegion& region, Point at);
  void focus(ui::VisualElement* element);
  void type_text(const std::string& text, bool erase_last);
  void scroll_by(rtti::Object& view, double delta);
  void open_context_menu(Point at);
  bool close_overlay();
  void offer_scan_from_file(std::weak_ptr<scanner::ScannerPage> scanner, const std::string& path,
                            const std::string& fault);
  void release_press();

  head::ToolkitScreen& screen_;
  std::shared_ptr<TextEngine> text_;
  ImageStore images_;
  Painter painter_;
  HitMap hits_;
  Interaction interaction_;
  // The press in progress.
  struct Press {
    Point start;
    Point last;
    double since = 0;
    HitRegion region;
    bool dragging = false;
    bool long_pressed = false;
  };
  std::optional<Press> press_;
  double last_wheel_ = 0;
};

}  // namespace platform::uikit::window
