#pragma once
// The Asio side of the main loop and of the worker pool, for the .cpp files of layers that use Asio.

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/thread_pool.hpp>
#include <thread>

#include "platform/tasks/main_loop.h"

namespace platform::tasks {

struct MainLoop::Impl {
  boost::asio::io_context io{1};
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard{io.get_executor()};
  std::thread::id thread = std::this_thread::get_id();
};

// The io_context of the live main loop; throws std::logic_error when there is none.
boost::asio::io_context& main_io_context();

// The process's worker threads.
boost::asio::thread_pool& worker_pool();

}  // namespace platform::tasks
