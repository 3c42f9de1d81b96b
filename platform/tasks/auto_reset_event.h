#pragma once
// A wait handle that a thread blocks on: each set() lets exactly one wait through, then closes again.
// A set() with nobody waiting stays signalled until the next wait; sets do not add up.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform::tasks {

class AutoResetEvent {
 public:
  explicit AutoResetEvent(bool signaled = false) : signaled_(signaled) {}

  void set() {
    {
      std::lock_guard lock(mutex_);
      signaled_ = true;
    }
    changed_.notify_one();
  }

  void wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return signaled_; });
    signaled_ = false;
  }

  // False when `limit` passed without a release.
  bool wait_for(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, limit, [this] { return signaled_; })) {
      return false;
    }
    signaled_ = false;
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool signaled_;
};

}  // namespace platform::tasks
