#pragma once
// The application delegate of the iOS head: its launch handler starts the toolkit and the two packages
// that need starting, then hands a new App to the toolkit.

#include "platform/uikit/head/application_delegate.h"

namespace varrowick::ios {

// The native class name the delegate is exported under and the program entry starts it by.
inline constexpr const char* kAppDelegateClassName = "AppDelegate";

class AppDelegate final : public platform::uikit::head::ToolkitApplicationDelegate {
 public:
  // application:didFinishLaunchingWithOptions:
  bool DidFinishLaunching(platform::uikit::UIApplication& application,
                          const platform::uikit::LaunchOptions& options) override;
  std::string native_class_name() const override { return kAppDelegateClassName; }
};

}  // namespace varrowick::ios
