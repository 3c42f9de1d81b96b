/*
 * Runs UIApplicationMain with delegates found by name and checks the launch, the loop and the exit
 * code; a last test covers view frames and the layer tree. The delegate is created inside
 * UIApplicationMain, so it reports through the global record, which tests reset before they read
 * it. Tests that change how the loop runs go back to RunPolicy::UntilIdle at their end.
 */
#include "platform/uikit/ui_application.h"

#include <gtest/gtest.h>

#include "platform/tasks/main_loop.h"
#include "platform/uikit/ui_view.h"

namespace platform::uikit {
namespace {

struct LaunchRecord {
  int launches = 0;
  bool posted_ran = false;
};
LaunchRecord record;

class TestDelegate : public UIApplicationDelegate {
 public:
  bool DidFinishLaunching(UIApplication& application, const LaunchOptions& options) override {
    ++record.launches;
    EXPECT_EQ(&application, UIApplication::shared());
    EXPECT_TRUE(options.empty());
    EXPECT_TRUE(tasks::MainLoop::on_main_thread());
    // Posted instead of set directly, so the flag turns true only if the loop runs after the
    // launch.
    tasks::post_to_main([] { record.posted_ran = true; });
    return true;
  }
};
const NativeExport<TestDelegate> kExported("TestDelegate");

class RefusingDelegate : public UIApplicationDelegate {
 public:
  // Refusing the launch makes UIApplicationMain return 1.
  bool DidFinishLaunching(UIApplication&, const LaunchOptions&) override { return false; }
};
const NativeExport<RefusingDelegate> kRefusing("RefusingDelegate");

TEST(UIApplicationTest, MainCreatesTheDelegateByNameLaunchesAndRunsTheLoop) {
  record = {};
  set_run_policy(RunPolicy::UntilIdle);
  EXPECT_EQ(UIApplicationMain(0, nullptr, nullptr, "TestDelegate"), 0);
  EXPECT_EQ(record.launches, 1);
  EXPECT_TRUE(record.posted_ran);
  // The shared application exists only while UIApplicationMain runs.
  EXPECT_EQ(UIApplication::shared(), nullptr);
}

TEST(UIApplicationTest, TerminateEndsALoopThatRunsUntilTerminated) {
  record = {};
  set_run_policy(RunPolicy::UntilTerminated);
  class Quitter : public UIApplicationDelegate {
   public:
    bool DidFinishLaunching(UIApplication& application, const LaunchOptions&) override {
      // Terminating from a posted callback ends a loop that is already running, not the launch
      // itself.
      tasks::post_to_main([&application] { application.terminate(); });
      return true;
    }
  };
  // Registers the local class at run time under the name that UIApplicationMain is given below.
  NativeClassRegistry::instance().register_class("Quitter", [] { return std::make_shared<Quitter>(); });
  EXPECT_EQ(UIApplicationMain(0, nullptr, nullptr, "Quitter"), 0);
  set_run_policy(RunPolicy::UntilIdle);
}

TEST(UIApplicationTest, ALoopRunnerRunsTheLoopAfterTheLaunchUntilTerminate) {
  record = {};
  int rounds = 0;
  set_loop_runner([&rounds](tasks::MainLoop& loop) {
    // The launch's posted work is waiting; the runner runs it and stops once the application terminates.
    EXPECT_FALSE(record.posted_ran);
    // Queued behind the callback the launch posted. One round may run both, which is why the test
    // asks for at least one round and not an exact number.
    tasks::post_to_main([] { UIApplication::shared()->terminate(); });
    while (!UIApplication::shared()->is_terminating()) {
      loop.run_pending();
      ++rounds;
    }
  });
  EXPECT_EQ(UIApplicationMain(0, nullptr, nullptr, "TestDelegate"), 0);
  EXPECT_TRUE(record.posted_ran);
  EXPECT_GE(rounds, 1);
  set_run_policy(RunPolicy::UntilIdle);
}

TEST(UIApplicationTest, UnknownDelegateOrRefusedLaunchFails) {
  set_run_policy(RunPolicy::UntilIdle);
  EXPECT_EQ(UIApplicationMain(0, nullptr, nullptr, "NoSuchDelegate"), 1);
  EXPECT_EQ(UIApplicationMain(0, nullptr, nullptr, "RefusingDelegate"), 1);
  // The delegate is a valid one here, so the failure comes from the unknown principal class alone.
  EXPECT_EQ(UIApplicationMain(0, nullptr, "NoSuchPrincipal", "TestDelegate"), 1);
}

TEST(UIViewTest, FrameMovesTheLayerAndSublayersKeepTheirOrder) {
  UITextField field;
  field.set_frame({0, 0, 200, 40});
  EXPECT_EQ(field.layer().frame, (CGRect{0, 0, 200, 40}));
  auto first = std::make_shared<CALayer>();
  auto second = std::make_shared<CALayer>();
  field.layer().add_sublayer(first);
  field.layer().add_sublayer(second);
  ASSERT_EQ(field.layer().sublayers().size(), 2u);
  EXPECT_EQ(field.layer().sublayers()[0], first);
  EXPECT_EQ(first->superlayer(), &field.layer());
  // The local pointer keeps the layer alive after its removal, so it can still be asked for its
  // superlayer.
  first->remove_from_superlayer();
  EXPECT_EQ(field.layer().sublayers().size(), 1u);
  EXPECT_EQ(first->superlayer(), nullptr);
}

}  // namespace
}  // namespace platform::uikit
