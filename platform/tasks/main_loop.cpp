#include "platform/tasks/main_loop.h"

#include <atomic>
#include <boost/asio/post.hpp>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <thread>

#include "platform/log/log.h"
#include "platform/tasks/main_loop_impl.h"
#include "platform/tasks/worker.h"

namespace platform::tasks {
namespace {

// What outlives every main loop: which loop is live, on which thread, and the worker pool. One object, so
// that at the process's end the pool, with the work it still holds, goes before the rest: work the pool
// drops then may still ask for the main loop.
struct Runtime {
  // Posts from any thread read `loop` under the shared lock; a loop starts and ends under the exclusive
  // lock, so no post is half-way into a loop that is going away.
  std::shared_mutex mutex;
  std::atomic<MainLoop*> loop{nullptr};
  std::atomic<std::thread::id> thread{};
  // Whether a dropped post has been logged since the last loop started.
  std::atomic<bool> drop_logged{false};
  std::once_flag pool_started;
  std::optional<boost::asio::thread_pool> pool;
};

Runtime& runtime() {
  static Runtime state;
  return state;
}

void log_dropped_post() {
  if (!runtime().drop_logged.exchange(true)) {
    log::error("no main loop is running: work posted to the main thread is dropped");
  }
}

// Queues `handler` on `target`, or on the live loop when `target` is null. False, with `handler` left
// to the caller, when that loop is not live: the caller drops it after the lock is released, since
// dropping work may finish tasks whose callbacks post again.
template <class Handler>
bool post_to_live_loop(const MainLoop* target, Handler& handler) {
  auto& state = runtime();
  std::shared_lock lock(state.mutex);
  auto* loop = state.loop.load(std::memory_order_relaxed);
  if (loop == nullptr || (target != nullptr && loop != target)) {
    return false;
  }
  boost::asio::post(loop->impl().io, std::move(handler));
  return true;
}

// Posts `action` to `target` (or the live loop); a failure it throws is logged.
void post_action(const MainLoop* target, std::function<void()> action) {
  auto guarded = [action = std::move(action)] {
    try {
      action();
    } catch (const std::exception& e) {
      log::error(std::string("a posted action failed: ") + e.what());
    } catch (...) {
      log::error("a posted action failed");
    }
  };
  if (!post_to_live_loop(target, guarded)) {
    log_dropped_post();
  }
}

// Resumes a coroutine that suspended on the main thread, on the main thread of its live loop.
void resume_on_main(const std::shared_ptr<detail::MainSuspension>& suspension) {
  if (suspension->settled) {
    return;
  }
  suspension->settled = true;
  MainLoop::current()->impl().suspended.erase(suspension->place);
  suspension->handle.resume();
}

}  // namespace

MainLoop::MainLoop() : impl_(std::make_unique<Impl>()) {
  auto& state = runtime();
  std::unique_lock lock(state.mutex);
  if (state.loop.load() != nullptr) {
    throw std::logic_error("a main loop is already running in this process");
  }
  state.loop.store(this);
  state.thread.store(std::this_thread::get_id());
  state.drop_logged.store(false);
}

MainLoop::~MainLoop() {
  auto& state = runtime();
  {
    std::unique_lock lock(state.mutex);
    state.loop.store(nullptr);
    state.thread.store(std::thread::id());
  }
  // From here on no post reaches this loop and nothing suspends on it. Actions still queued are dropped
  // unrun: nothing may run against a half-destroyed main thread, nor on another thread in its place. The
  // coroutines still suspended here can never resume on this thread: they are destroyed, which cancels
  // their tasks. Dropping either may finish further tasks; their callbacks find no loop and post nothing.
  auto suspended = std::move(impl_->suspended);
  impl_.reset();
  for (auto& suspension : suspended) {
    if (!suspension->settled) {
      suspension->settled = true;
      suspension->handle.destroy();
    }
  }
}

MainLoop* MainLoop::current() noexcept {
  return runtime().loop.load();
}

bool MainLoop::on_main_thread() noexcept {
  return runtime().thread.load() == std::this_thread::get_id();
}

void MainLoop::post(std::function<void()> action) {
  post_action(this, std::move(action));
}

void MainLoop::wake() {
  auto nothing = [] {};
  post_to_live_loop(nullptr, nothing);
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
  post_action(nullptr, std::move(action));
}

boost::asio::thread_pool& worker_pool() {
  // Lives until the process ends, like the platform's thread pool it stands for.
  auto& state = runtime();
  std::call_once(state.pool_started, [&state] { state.pool.emplace(worker_count()); });
  return *state.pool;
}

namespace detail {

Resumption::Resumption(std::coroutine_handle<> handle) : handle_(handle) {
  if (MainLoop::on_main_thread()) {
    auto& suspended = MainLoop::current()->impl().suspended;
    main_ = std::make_shared<MainSuspension>();
    main_->handle = handle;
    main_->place = suspended.insert(suspended.end(), main_);
  }
}

std::function<void()> Resumption::continuation() const {
  if (!main_) {
    return [handle = handle_] { handle.resume(); };
  }
  return [suspension = main_] {
    if (MainLoop::on_main_thread()) {
      resume_on_main(suspension);
      return;
    }
    // With no live loop there is nothing to do: the loop that ended has destroyed the coroutine.
    auto resume = [suspension] { resume_on_main(suspension); };
    post_to_live_loop(nullptr, resume);
  };
}

void Resumption::withdraw() {
  if (main_) {
    main_->settled = true;
    MainLoop::current()->impl().suspended.erase(main_->place);
  }
}

}  // namespace detail
}  // namespace platform::tasks
