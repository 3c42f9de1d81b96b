#pragma once
// The Asio side of the main loop and of the worker pool, for the .cpp files of layers that use Asio.

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <coroutine>
#include <list>
#include <memory>

#include "platform/tasks/main_loop.h"

namespace platform::tasks {

namespace detail {

// A coroutine suspended on the main thread. Only the main thread touches it: it suspends there, resumes
// there, and is destroyed there by a loop that ends before it resumes.
struct MainSuspension {
  std::coroutine_handle<> handle;
  // Resumed, withdrawn or destroyed: whoever comes later does nothing.
  bool settled = false;
  std::list<std::shared_ptr<MainSuspension>>::iterator place;
};

}  // namespace detail

struct MainLoop::Impl {
  boost::asio::io_context io{1};
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard{io.get_executor()};
  // The coroutines suspended on the main thread, in suspension order.
  std::list<std::shared_ptr<detail::MainSuspension>> suspended;
};

// The process's worker threads.
boost::asio::thread_pool& worker_pool();

}  // namespace platform::tasks
