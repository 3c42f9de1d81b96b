/*
 * Shows one application at a time and gives renderers to the elements the headless screen shows.
 * show() drops the previous watch, makes the application current, subscribes to its changes,
 * starts the screen and refreshes. A later change of the main page refreshes again, on the main
 * thread.
 */
#include "platform/uikit/head/toolkit_screen.h"

#include "platform/tasks/main_loop.h"

namespace platform::uikit::head {
namespace {

// The notification name of the application's main page.
constexpr std::string_view kMainPageProperty = "MainPage";

}  // namespace

ToolkitScreen::ToolkitScreen(ui::Size size) : screen_(size) {}

ToolkitScreen::~ToolkitScreen() {
  stop_watching();
}

void ToolkitScreen::show(const std::shared_ptr<ui::Application>& application) {
  // Must come before application_ is replaced, because the old handler is removed through it.
  stop_watching();
  application_ = application;
  ui::Application::set_current(application.get());
  // The handler holds the screen's self_ cell weakly: once the screen is destroyed the lock fails,
  // and a refresh still waiting in the loop does nothing.
  std::weak_ptr<ToolkitScreen*> weak_self = self_;
  main_page_watch_ = std::make_shared<const ui::PropertyChangedHandler>(
      [weak_self](rtti::Object&, const ui::PropertyChangedEventArgs& args) {
        if (args.property_name() != kMainPageProperty) {
          return;
        }
        auto refresh = [weak_self] {
          if (auto self = weak_self.lock()) {
            (*self)->refresh();
          }
        };
        if (tasks::MainLoop::on_main_thread()) {
          refresh();
        } else {
          tasks::post_to_main(refresh);
        }
      });
  application->add_property_changed(main_page_watch_);
  screen_.start();
  refresh();
}

void ToolkitScreen::refresh() {
  for (const auto& item : screen_.shown()) {
    if (item.element != nullptr) {
      // attach passes over elements that already have a renderer, so a repeated refresh adds just
      // the newcomers.
      renderers_.attach(*item.element);
    }
  }
}

void ToolkitScreen::stop_watching() {
  if (auto application = application_.lock(); application && main_page_watch_) {
    application->remove_property_changed(main_page_watch_);
  }
  main_page_watch_.reset();
}

}  // namespace platform::uikit::head
