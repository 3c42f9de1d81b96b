#pragma once
// The UI toolkit's start on this platform: Init runs once, before an application is loaded.

namespace platform::uikit::head {

class Toolkit {
 public:
  // Starts the toolkit for the iOS head: the running platform's name becomes "iOS". Calling it again
  // changes nothing.
  static void init();
  static bool is_initialized();
};

}  // namespace platform::uikit::head
