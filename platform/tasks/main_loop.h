#pragma once
// The main thread's run loop: posted actions run on it one at a time, in posting order.
// The thread that creates the MainLoop is the main thread, and it is the one that destroys it; at most one
// MainLoop exists at a time. When a loop ends, what is still queued on it is dropped unrun, and the
// coroutines suspended on its thread are destroyed (their tasks end as cancelled): nothing posted to the
// main thread ever runs on another thread.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/tasks/task.h"

namespace platform::tasks {

class MainLoop {
 public:
  MainLoop();
  ~MainLoop();
  MainLoop(const MainLoop&) = delete;
  MainLoop& operator=(const MainLoop&) = delete;

  // The live main loop, or null.
  static MainLoop* current() noexcept;
  // True on the thread of the live main loop.
  static bool on_main_thread() noexcept;

  // Queues `action` to run on the main thread; callable from any thread. Actions run in posting order.
  // Once the loop is ending, the action is dropped unrun (see post_to_main).
  void post(std::function<void()> action);

  // Runs posted actions until quit() is called.
  void run();
  void quit();
  // Runs the actions that are ready now, without waiting; returns how many ran.
  std::size_t run_pending();
  // Runs actions until `task` has finished, then gives its outcome (or rethrows its failure).
  template <class T>
  T run_until_complete(Task<T> task) {
    wait_for(task);
    return task.get();
  }
  // Runs actions until `done` answers true or `limit` has passed; returns the last answer of `done`.
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit);

  // Internal to the tasks layer (the Asio context behind the loop).
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  template <class T>
  void wait_for(const Task<T>& task) {
    // A task that finishes on a worker must wake the loop even when nothing of it runs here. The wake-up
    // goes to whichever loop is live then: this one may be gone by the time an abandoned task finishes.
    task.on_finished([] { wake(); });
    while (!task.is_completed()) {
      run_one();
    }
  }
  void run_one();
  static void wake();

  std::unique_ptr<Impl> impl_;
};

// Posts `action` to the live main loop; callable from any thread. With no live loop (none has started,
// or the last one has ended) the action is dropped unrun, and the first drop after a loop's end (or
// before the first loop) is logged.
void post_to_main(std::function<void()> action);

}  // namespace platform::tasks
