// The varrowick program. There is no real screen: the application starts headless, runs what start-up
// queues until nothing is left, and then prints what it left on screen, so the first page can be seen.

#include <iostream>
#include <memory>

#include "ios/app/app_delegate.h"
#include "ios/app/entry_point.h"
#include "platform/uikit/ui_application.h"

int main(int argc, char** argv) {
  using varrowick::ios::AppDelegate;
  namespace uikit = platform::uikit;

  // Keeps the launched delegate (and so its application and screen) past the end of the loop.
  std::shared_ptr<AppDelegate> launched;
  uikit::NativeClassRegistry::instance().register_class(varrowick::ios::AppDelegateClassName, [&launched] {
    launched = std::make_shared<AppDelegate>();
    return launched;
  });
  uikit::set_run_policy(uikit::RunPolicy::until_idle);

  const int result = varrowick::ios::EntryPoint::Main(argc, argv);
  if (launched && launched->screen() != nullptr) {
    std::cout << launched->screen()->headless().dump();
  }
  return result;
}
