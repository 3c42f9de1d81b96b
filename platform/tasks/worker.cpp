/*
 * Posts work to the pool from worker_pool() and reports at least four workers, even when
 * hardware_concurrency() returns 0.
 */
#include "platform/tasks/worker.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <thread>

#include "platform/tasks/main_loop_impl.h"

namespace platform::tasks {

std::size_t worker_count() {
  return std::max(4u, std::thread::hardware_concurrency());
}

void post_to_worker(std::function<void()> work) {
  boost::asio::post(worker_pool(), std::move(work));
}

}  // namespace platform::tasks
