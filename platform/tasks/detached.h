#pragma once
// Starting an operation that nobody awaits (event handlers, commands): its failure is logged, never fatal.

#include <string>

#include "platform/tasks/task.h"

namespace platform::tasks {

// Lets `task` run on; a failure is written to the log with `what` naming the operation.
template <class T>
void start_detached(Task<T> task, std::string what);

void log_detached_failure(const std::string& what, std::exception_ptr error);

template <class T>
void start_detached(Task<T> task, std::string what) {
  task.on_finished([task, what = std::move(what)] {
    if (auto error = task.exception()) {
      log_detached_failure(what, error);
    }
  });
}

// Calls `start` (which gives a Task) and lets the task run on; a failure, also one thrown before the task
// exists, is logged.
template <class F>
void fire_and_forget(F&& start, std::string what) {
  try {
    start_detached(start(), what);
  } catch (...) {
    log_detached_failure(what, std::current_exception());
  }
}

}  // namespace platform::tasks
