#pragma once
// Running work on the process's worker threads.

#include <cstddef>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

#include "platform/tasks/task.h"

namespace platform::tasks {

// Queues `work` on a worker thread. Queued work starts in queueing order.
void post_to_worker(std::function<void()> work);

// How many worker threads run queued work.
std::size_t worker_count();

// Runs `work` on a worker thread; the task finishes with its result or its failure.
template <class F, class R = std::invoke_result_t<F&>>
Task<R> run_on_worker(F work) {
  TaskCompletionSource<R> source;
  post_to_worker([source, work = std::move(work)]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        work();
        source.try_set_result();
      } else {
        source.try_set_result(work());
      }
    } catch (...) {
      source.try_set_exception(std::current_exception());
    }
  });
  return source.task();
}

}  // namespace platform::tasks
