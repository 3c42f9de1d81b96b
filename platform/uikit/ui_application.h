#pragma once
// The application object and its main function: creates the delegate by its exported class name, sends
// it the launch message and runs the main loop until the application quits.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/uikit/ns_object.h"

namespace platform::tasks {
class MainLoop;
}

namespace platform::uikit {

class UIApplication;

// The launch options handed to the delegate (key and value texts); empty on a plain start.
using LaunchOptions = std::map<std::string, std::string>;

class UIApplicationDelegate : public NSObject {
 public:
  // application:didFinishLaunchingWithOptions:
  virtual bool DidFinishLaunching(UIApplication& application, const LaunchOptions& options) = 0;
};

class UIApplication : public NSObject {
 public:
  // The running application; null outside UIApplicationMain.
  static UIApplication* shared();

  UIApplicationDelegate* delegate() const { return delegate_.get(); }
  // Ends the main loop; UIApplicationMain then returns.
  void terminate();
  // terminate() was called (a head that runs the loop itself stops on it).
  bool is_terminating() const { return terminating_; }

 private:
  friend int UIApplicationMain(int, char**, const char*, const char*);
  std::shared_ptr<UIApplicationDelegate> delegate_;
  bool terminating_ = false;
};

// What the main loop does once the delegate has launched; a head sets it before UIApplicationMain.
// The default runs until terminate().
enum class RunPolicy { UntilTerminated, UntilIdle };
void set_run_policy(RunPolicy policy);
// A head that runs the main loop itself (a window that pumps its events between posted actions) gives
// a runner instead: it runs once the delegate has launched and returns when the application ends,
// at the latest once UIApplication::is_terminating() answers true. set_run_policy() drops it.
using LoopRunner = std::function<void(tasks::MainLoop&)>;
void set_loop_runner(LoopRunner runner);

// Creates the application and the delegate of class `delegate_class_name` (and of `principal_class_name`
// for the application, when given and registered), sends the launch message and runs the main loop.
// Returns 0 when the loop ends, 1 when the delegate class is unknown or the launch answers false.
int UIApplicationMain(int argc, char** argv, const char* principal_class_name,
                      const char* delegate_class_name);

}  // namespace platform::uikit
