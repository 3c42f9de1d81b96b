#include "ios/app/app_delegate.h"

#include <memory>

#include "app/app.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/popup/popup_page.h"
#include "platform/uikit/head/toolkit.h"

namespace varrowick::ios {

using platform::uikit::head::ToolkitApplicationDelegate;

bool AppDelegate::DidFinishLaunching(platform::uikit::UIApplication& application,
                                     const platform::uikit::LaunchOptions& options) {
  platform::uikit::head::Toolkit::init();
  // The loading indicator and the pop-up page; the other packages need no start.
  platform::dialogs::init();
  platform::popup::init();
  load_application(std::make_shared<App>());
  return ToolkitApplicationDelegate::DidFinishLaunching(application, options);
}

namespace {

const platform::uikit::NativeExport<AppDelegate> kExported(kAppDelegateClassName);

}  // namespace

}  // namespace varrowick::ios
