#pragma once
// Hands work to the main thread: posted actions run there later, in posting order, and never anywhere
// else.

#include <functional>

namespace varrowick::livelink {

class UiDispatch {
 public:
  // Returns at once. With no live main loop (before the first, or once the last has ended) the action is
  // dropped unrun; the first drop is logged.
  static void RunOnUiThread(std::function<void()> action);
};

}  // namespace varrowick::livelink
