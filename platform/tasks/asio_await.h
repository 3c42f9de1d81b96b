#pragma once
// Awaiting Boost.Asio asynchronous operations from Task coroutines. Include only from .cpp files.
//
//   auto [error, bytes] = co_await async_call<std::size_t>(
//       [&](auto handler) { socket.async_receive(buffer, std::move(handler)); });
//
// The awaiting coroutine resumes by the usual rule: on the main thread when it suspended there, else on
// the thread that ran the completion.

#include <boost/system/error_code.hpp>
#include <tuple>

#include "platform/tasks/task.h"

namespace platform::tasks {

template <class... Results, class Initiation>
Task<std::tuple<boost::system::error_code, Results...>> async_call(Initiation&& initiate) {
  TaskCompletionSource<std::tuple<boost::system::error_code, Results...>> source;
  std::forward<Initiation>(initiate)([source](boost::system::error_code error, Results... results) mutable {
    source.try_set_result(std::tuple<boost::system::error_code, Results...>(error, std::move(results)...));
  });
  return source.task();
}

}  // namespace platform::tasks
