#include "platform/tasks/main_loop.h"

#include <atomic>
#include <boost/asio/post.hpp>
#include <shared_mutex>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/tasks/main_loop_impl.h"

namespace platform::tasks {
namespace {

std::atomic<MainLoop*> live_loop{nullptr};

// Posts from other threads hold this shared; the loop's destructor holds it exclusively, so no post is
// half-way into a loop that is going away.
std::shared_mutex& lifetime_mutex() {
  static std::shared_mutex mutex;
  return mutex;
}

// Queues `handler` on the live loop; false when there is none.
template <class Handler>
bool post_to_live_loop(Handler&& handler) {
  std::shared_lock lock(lifetime_mutex());
  auto* loop = live_loop.load();
  if (loop == nullptr) {
    return false;
  }
  boost::asio::post(loop->impl().io, std::forward<Handler>(handler));
  return true;
}

}  // namespace

MainLoop::MainLoop() : impl_(std::make_unique<Impl>()) {
  MainLoop* expected = nullptr;
  if (!live_loop.compare_exchange_strong(expected, this)) {
    throw std::logic_error("a main loop is already running in this process");
  }
}

MainLoop::~MainLoop() {
  std::unique_lock lock(lifetime_mutex());
  live_loop.store(nullptr);
  impl_->guard.reset();
  // Actions still queued are dropped with the loop: nothing may run against a half-destroyed main thread.
}

MainLoop* MainLoop::current() noexcept {
  return live_loop.load();
}

bool MainLoop::on_main_thread() noexcept {
  auto* loop = live_loop.load();
  return loop != nullptr && loop->impl_->thread == std::this_thread::get_id();
}

void MainLoop::post(std::function<void()> action) {
  std::shared_lock lock(lifetime_mutex());
  boost::asio::post(impl_->io, [action = std::move(action)] {
    try {
      action();
    } catch (const std::exception& e) {
      log::error(std::string("a posted action failed: ") + e.what());
    } catch (...) {
      log::error("a posted action failed");
    }
  });
}

void MainLoop::run() {
  impl_->io.restart();
  impl_->io.run();
}

void MainLoop::quit() {
  impl_->io.stop();
}

std::size_t MainLoop::run_pending() {
  impl_->io.restart();
  return impl_->io.poll();
}

void MainLoop::run_one() {
  impl_->io.restart();
  impl_->io.run_one();
}

bool MainLoop::run_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  impl_->io.restart();
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return done();
    }
    impl_->io.run_one_for(std::chrono::milliseconds(5));
    impl_->io.restart();
  }
  return true;
}

void post_to_main(std::function<void()> action) {
  auto* loop = MainLoop::current();
  if (loop == nullptr) {
    action();
    return;
  }
  loop->post(std::move(action));
}

boost::asio::io_context& main_io_context() {
  auto* loop = MainLoop::current();
  if (loop == nullptr) {
    throw std::logic_error("no main loop is running");
  }
  return loop->impl().io;
}

namespace detail {

ResumeContext current_context() noexcept {
  return ResumeContext{MainLoop::on_main_thread()};
}

void resume_in(ResumeContext context, std::coroutine_handle<> handle) {
  if (!context.main || MainLoop::on_main_thread()) {
    handle.resume();
    return;
  }
  if (!post_to_live_loop([handle] { handle.resume(); })) {
    handle.resume();
  }
}

}  // namespace detail
}  // namespace platform::tasks
