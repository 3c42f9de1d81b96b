#include "platform/tasks/worker.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <thread>

#include "platform/tasks/main_loop_impl.h"

namespace platform::tasks {

std::size_t worker_count() {
  return std::max(4u, std::thread::hardware_concurrency());
}

boost::asio::thread_pool& worker_pool() {
  // Lives until the process ends, like the platform's thread pool it stands for.
  static boost::asio::thread_pool pool(worker_count());
  return pool;
}

void post_to_worker(std::function<void()> work) {
  boost::asio::post(worker_pool(), std::move(work));
}

}  // namespace platform::tasks
