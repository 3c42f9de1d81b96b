#pragma once
// The program entry of the iOS head: runs the platform's application loop with AppDelegate as delegate.

namespace varrowick::ios {

class EntryPoint {
 public:
  // Returns when the application loop ends: 0, or 1 when the launch failed.
  static int Main(int argc, char** argv);
};

}  // namespace varrowick::ios
