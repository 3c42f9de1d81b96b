#pragma once
// The main thread's run loop: posted actions run on it one at a time, in posting order.
// The thread that creates the MainLoop is the main thread; at most one MainLoop exists at a time.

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
    // A task that finishes on a worker must wake the loop even when nothing of it runs here.
    task.on_finished([this] { post([] {}); });
    while (!task.is_completed()) {
      run_one();
    }
  }
  void run_one();

  std::unique_ptr<Impl> impl_;
};

// Posts `action` to the live main loop; runs it at once when there is none (a process without a UI).
void post_to_main(std::function<void()> action);

}  // namespace platform::tasks
