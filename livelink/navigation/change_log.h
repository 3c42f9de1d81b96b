#pragma once
// What a reload changed before the new markup was loaded, kept so that a load that fails can put it
// back: the page on screen then shows what it showed before.

#include <functional>
#include <utility>
#include <vector>

namespace varrowick::livelink {

class ChangeLog {
 public:
  // Records how to put back one change just made.
  void record(std::function<void()> undo) { undo_.push_back(std::move(undo)); }
  // Puts every recorded change back, the last first, and forgets them.
  void undo() {
    auto recorded = std::move(undo_);
    undo_.clear();
    for (auto step = recorded.rbegin(); step != recorded.rend(); ++step) {
      (*step)();
    }
  }

 private:
  std::vector<std::function<void()>> undo_;
};

// Clears what the old markup built on an element before new markup is loaded into it, recording each
// change in the log. The reload runs it once the fresh instance of the page exists, so that a page whose
// new markup cannot be built is never touched.
using ReloadPreparation = std::function<void(ChangeLog&)>;

}  // namespace varrowick::livelink
