/*
 * Runs an application from launch to exit. UIApplicationMain creates the delegate by name,
 * publishes the application and its loop through file-level pointers, launches the delegate and
 * drives the loop; terminate() reaches the loop through those pointers. The run policy and loop
 * runner are read after a successful launch.
 */
#include "platform/uikit/ui_application.h"

#include "platform/log/log.h"
#include "platform/tasks/main_loop.h"

namespace platform::uikit {
namespace {

UIApplication* running = nullptr;
tasks::MainLoop* running_loop = nullptr;
RunPolicy run_policy = RunPolicy::UntilTerminated;
LoopRunner loop_runner;

}  // namespace

UIApplication* UIApplication::shared() {
  return running;
}

void UIApplication::terminate() {
  terminating_ = true;
  if (running_loop != nullptr) {
    running_loop->quit();
  }
}

void set_run_policy(RunPolicy policy) {
  run_policy = policy;
  // A runner takes precedence over the policy, so it is dropped to let the new policy count; a
  // head that wants a runner sets it after the policy.
  loop_runner = nullptr;
}

void set_loop_runner(LoopRunner runner) {
  loop_runner = std::move(runner);
}

int UIApplicationMain(int, char**, const char* principal_class_name, const char* delegate_class_name) {
  // The principal name is only checked for being registered; the application object below is a
  // plain UIApplication whatever the name.
  if (principal_class_name != nullptr && !NativeClassRegistry::instance().contains(principal_class_name)) {
    log::error(std::string("no native class is exported as ") + principal_class_name);
    return 1;
  }
  auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(
      NativeClassRegistry::instance().create(delegate_class_name == nullptr ? "" : delegate_class_name));
  if (!delegate) {
    log::error(std::string("no application delegate is exported as ") +
               (delegate_class_name == nullptr ? "(none)" : delegate_class_name));
    return 1;
  }
  tasks::MainLoop loop;
  UIApplication application;
  application.delegate_ = delegate;
  running = &application;
  running_loop = &loop;
  // Clears the pointers on every way out, a failed launch or an exception included. Declared after
  // the loop and the application, it is destroyed before them, so the pointers do not outlast the
  // objects.
  struct Reset {
    ~Reset() {
      running = nullptr;
      running_loop = nullptr;
    }
  } reset;

  if (!delegate->DidFinishLaunching(application, LaunchOptions{})) {
    return 1;
  }
  if (loop_runner) {
    loop_runner(loop);
  } else if (run_policy == RunPolicy::UntilIdle) {
    // Actions may post further actions, so passes repeat until one returns 0: results of 3, 1 and
    // 0 make three passes.
    while (loop.run_pending() > 0) {
    }
  } else {
    loop.run();
  }
  return 0;
}

}  // namespace platform::uikit
