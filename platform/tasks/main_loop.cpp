#include "platform/tasks/main_loop.h"

#include <atomic>
#include <boost/asio/post.hpp>
#include <stdexcept>

#include "platform/log/log.h"
#include "platform/tasks/main_loop_impl.h"

namespace platform::tasks {
namespace {

std::atomic<MainLoop*> live_loop{nullptr};

}  // namespace

MainLoop::MainLoop() : impl_(std::make_unique<Impl>()) {
  MainLoop* expected = nullptr;
  if (!live_loop.compare_exchange_strong(expected, this)) {
    throw std::logic_error("a main loop is already running in this process");
  }
}

MainLoop::~MainLoop() {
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
  if (auto* loop = MainLoop::current()) {
    loop->post(std::move(action));
  } else {
    action();
  }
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
  if (auto* loop = MainLoop::current()) {
    boost::asio::post(loop->impl().io, [handle] { handle.resume(); });
  } else {
    handle.resume();
  }
}

}  // namespace detail
}  // namespace platform::tasks
