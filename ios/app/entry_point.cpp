/*
 * Enters the UIKit application loop with the delegate class given by name, so that name must
 * already be registered.
 */
#include "ios/app/entry_point.h"

#include "ios/app/app_delegate.h"
#include "platform/uikit/ui_application.h"

namespace varrowick::ios {

int EntryPoint::Main(int argc, char** argv) {
  return platform::uikit::UIApplicationMain(argc, argv, nullptr, kAppDelegateClassName);
}

}  // namespace varrowick::ios
