#pragma once
// Hands work to the main thread: posted actions run there later, in posting order.

#include <functional>

namespace varrowick::livelink {

class UiDispatch {
 public:
  // Returns at once; without a main loop the action runs at once instead.
  static void RunOnUiThread(std::function<void()> action);
};

}  // namespace varrowick::livelink
