// The road from the program entry to the first page: the platform's application main creates the
// delegate by its exported name, whose launch starts the toolkit and shows the App's first page.

#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "ios/app/app_delegate.h"
#include "ios/app/entry_point.h"
#include "navigation/pages/login_page.h"
#include "platform/uikit/head/toolkit.h"
#include "platform/uikit/ui_application.h"
#include "tests/app/app_fixture.h"

namespace varrowick::ios {
namespace {

namespace uikit = platform::uikit;

class StartUpTest : public testing::AppFixture {
 protected:
  ~StartUpTest() override {
    // Put the delegate's own export back.
    uikit::NativeClassRegistry::instance().register_class(kAppDelegateClassName,
                                                          [] { return std::make_shared<AppDelegate>(); });
  }
};

TEST_F(StartUpTest, TheEntryLaunchesTheAppHeadlessAndShowsTheSignInPage) {
  EXPECT_EQ(std::make_shared<AppDelegate>()->native_class_name(), "AppDelegate");
  ASSERT_TRUE(uikit::NativeClassRegistry::instance().contains(kAppDelegateClassName));

  // Keep the launched delegate to look at what it left on screen.
  std::shared_ptr<AppDelegate> launched;
  uikit::NativeClassRegistry::instance().register_class(kAppDelegateClassName, [&launched] {
    launched = std::make_shared<AppDelegate>();
    return launched;
  });
  uikit::set_run_policy(uikit::RunPolicy::UntilIdle);
  EXPECT_EQ(EntryPoint::Main(0, nullptr), 0);

  ASSERT_TRUE(launched);
  EXPECT_TRUE(uikit::head::Toolkit::is_initialized());
  ASSERT_TRUE(std::dynamic_pointer_cast<App>(launched->application()));
  ASSERT_NE(launched->screen(), nullptr);
  EXPECT_NE(dynamic_cast<LoginPage*>(launched->screen()->headless().shown_page()), nullptr);
  EXPECT_EQ(link_starts().size(), 1u);
}

}  // namespace
}  // namespace varrowick::ios
