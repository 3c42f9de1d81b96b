#pragma once
// The iOS head's screen: it shows the application's pages on a headless screen and gives every shown
// element whose type has a registered renderer its renderer.

#include <memory>

#include "platform/headless/headless_screen.h"
#include "platform/uikit/head/renderer_host.h"

namespace platform::uikit::head {

class ToolkitScreen {
 public:
  explicit ToolkitScreen(ui::Size size = {375, 667});
  ~ToolkitScreen();
  ToolkitScreen(const ToolkitScreen&) = delete;
  ToolkitScreen& operator=(const ToolkitScreen&) = delete;

  // Makes the application the current one, starts it and shows its main page with renderers; a main
  // page set later is shown the same way as soon as it is set.
  void show(const std::shared_ptr<ui::Application>& application);
  // Lays out what is shown and gives elements shown since the last time their renderers.
  void refresh();

  ui::headless::HeadlessScreen& headless() { return screen_; }
  RendererHost& renderers() { return renderers_; }

 private:
  void stop_watching();

  ui::headless::HeadlessScreen screen_;
  RendererHost renderers_;
  std::weak_ptr<ui::Application> application_;
  ui::PropertyChangedHandlerPtr main_page_watch_;
  // Lets work posted from another thread find out whether the screen is still there.
  std::shared_ptr<ToolkitScreen*> self_ = std::make_shared<ToolkitScreen*>(this);
};

}  // namespace platform::uikit::head
