#pragma once
// The base of an application delegate that runs a toolkit application. The delegate's launch handler
// starts the toolkit (Toolkit::Init), creates its application, hands it to LoadApplication and answers
// with this base's DidFinishLaunching.

#include <memory>

#include "platform/ui/pages/application.h"
#include "platform/uikit/head/toolkit_screen.h"
#include "platform/uikit/ui_application.h"

namespace platform::uikit::head {

class ToolkitApplicationDelegate : public UIApplicationDelegate {
 public:
  // The base launch result: true once an application has been loaded; false (logged) otherwise.
  bool DidFinishLaunching(UIApplication& application, const LaunchOptions& options) override;

  // Keeps the application for the process's life and shows its main page on the screen.
  // std::logic_error before Toolkit::Init; std::invalid_argument for no application.
  void load_application(std::shared_ptr<ui::Application> application);

  // The loaded application and the screen it is shown on; null before LoadApplication.
  const std::shared_ptr<ui::Application>& application() const { return application_; }
  ToolkitScreen* screen() const { return screen_.get(); }

 private:
  std::shared_ptr<ui::Application> application_;
  std::unique_ptr<ToolkitScreen> screen_;
};

}  // namespace platform::uikit::head
