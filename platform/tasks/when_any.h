#pragma once
// when_any: a task that finishes when the first of two tasks finishes (completed or faulted), giving its
// index (0 or 1). It never faults itself; the caller inspects the winner.

#include <cstddef>

#include "platform/tasks/task.h"

namespace platform::tasks {

template <class A, class B>
Task<std::size_t> when_any(const Task<A>& first, const Task<B>& second) {
  TaskCompletionSource<std::size_t> source;
  first.on_finished([source]() mutable { source.try_set_result(std::size_t{0}); });
  second.on_finished([source]() mutable { source.try_set_result(std::size_t{1}); });
  return source.task();
}

}  // namespace platform::tasks
