#pragma once
// Task<T>: the result of an asynchronous operation, and the coroutine type that produces one.
//
// A Task coroutine starts eagerly: its body runs on the caller's thread until its first real suspension.
// A Task is a shared handle: copies refer to the same operation, which may be awaited any number of times.
// Awaiting a finished task does not suspend; awaiting a faulted one rethrows its failure. A coroutine that
// suspends on the main thread resumes on the main thread, whichever thread finished the awaited work;
// one that suspends elsewhere resumes on the thread that finished it. `co_await std::move(task)` on the
// last Task of an operation moves its value out; while other Tasks of it remain, each await copies.
//
// Teardown: a coroutine suspended on the main thread belongs to the live main loop until it resumes; a
// loop that ends first destroys it, and its task ends as cancelled. A completion source whose last copy
// goes away unfinished ends its task with BrokenPromiseError. Either way the task's waiting callbacks run
// once with that failure and are released, so nothing waits on work that can no longer finish.

#include <atomic>
#include <cassert>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform::tasks {

// The failure of an operation that was cancelled before it finished.
class TaskCanceledError : public std::runtime_error {
 public:
  TaskCanceledError() : std::runtime_error("the operation was cancelled") {}
};

// The failure of an operation whose producer went away without finishing it.
class BrokenPromiseError : public std::runtime_error {
 public:
  BrokenPromiseError() : std::runtime_error("the operation was abandoned before it finished") {}
};

namespace detail {

struct MainSuspension;

// How a coroutine suspending on the calling thread continues. On the main thread the live loop keeps
// the coroutine until it resumes there (and destroys it if the loop ends first); elsewhere it resumes on
// the thread that finishes the awaited work.
class Resumption {
 public:
  explicit Resumption(std::coroutine_handle<> handle);
  // The callback to queue on the awaited operation.
  std::function<void()> continuation() const;
  // The coroutine did not suspend after all: the loop no longer keeps it.
  void withdraw();

 private:
  std::coroutine_handle<> handle_;
  std::shared_ptr<MainSuspension> main_;
};

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
class Reader;

// The shared state of one operation: its outcome and the continuations waiting for it.
template <class T>
class TaskState {
 public:
  using Value = Stored<T>;

  bool done() const { return done_.load(std::memory_order_acquire); }

  // Queues `continuation` to run when the task finishes. Returns false, without queueing, when it has.
  bool add_continuation(std::function<void()> continuation) {
    std::lock_guard lock(mutex_);
    if (done_.load(std::memory_order_relaxed)) {
      return false;
    }
    continuations_.push_back(std::move(continuation));
    return true;
  }

  // The producers (TaskCompletionSource copies): when the last one goes away unfinished, the task ends
  // with BrokenPromiseError.
  void add_producer() noexcept { producers_.fetch_add(1, std::memory_order_relaxed); }
  void release_producer() {
    if (producers_.fetch_sub(1, std::memory_order_acq_rel) == 1 && !done()) {
      try_set_error(std::make_exception_ptr(BrokenPromiseError()));
    }
  }

  bool try_set_value(Value value) {
    return finish([&] { value_.emplace(std::move(value)); });
  }
  bool try_set_error(std::exception_ptr error) {
    return finish([&] { error_ = std::move(error); });
  }

  // Only once done: the outcome no longer changes then, so it is read without the lock.
  std::exception_ptr error() const {
    assert(done());
    return error_;
  }

  // Only once done: rethrows the failure, or gives the value (moved out when `take`).
  Value result(bool take) {
    assert(done());
    if (error_) {
      std::rethrow_exception(error_);
    }
    if constexpr (std::is_copy_constructible_v<Value>) {
      if (!take) {
        return *value_;
      }
    }
    return std::move(*value_);
  }

 private:
  template <class Store>
  bool finish(Store store) {
    std::vector<std::function<void()>> continuations;
    {
      std::lock_guard lock(mutex_);
      if (done_.load(std::memory_order_relaxed)) {
        return false;
      }
      store();
      done_.store(true, std::memory_order_release);
      continuations.swap(continuations_);
    }
    for (auto& continuation : continuations) {
      continuation();
    }
    return true;
  }

  friend class Reader<T>;

  mutable std::mutex mutex_;
  std::atomic<bool> done_{false};
  std::optional<Value> value_;
  std::exception_ptr error_;
  std::vector<std::function<void()>> continuations_;
  // The Task handles (and the awaiters that took one over) that can still read the value. The producer's
  // own references do not count: it never reads the value, so the last reader may take it.
  std::atomic<long> readers_{0};
  std::atomic<long> producers_{0};
};

// A reference to an operation's state that counts as one of its readers while it lives.
template <class T>
class Reader {
 public:
  Reader() = default;
  explicit Reader(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {
    if (state_) {
      state_->readers_.fetch_add(1, std::memory_order_relaxed);
    }
  }
  Reader(const Reader& other) : Reader(other.state_) {}
  Reader(Reader&& other) noexcept = default;
  Reader& operator=(Reader other) noexcept {
    state_.swap(other.state_);
    return *this;
  }
  ~Reader() {
    if (state_) {
      state_->readers_.fetch_sub(1, std::memory_order_acq_rel);
    }
  }

  explicit operator bool() const noexcept { return state_ != nullptr; }
  TaskState<T>* operator->() const noexcept { return state_.get(); }
  // The state itself, kept alive without counting as a reader.
  std::shared_ptr<TaskState<T>> shared() const noexcept { return state_; }
  // True when no other reader is left, so the value may move out.
  bool sole() const noexcept { return state_->readers_.load(std::memory_order_acquire) == 1; }

 private:
  std::shared_ptr<TaskState<T>> state_;
};

// A reference to an operation's state that counts as one of its producers while it lives.
template <class T>
class Producer {
 public:
  explicit Producer(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {
    state_->add_producer();
  }
  Producer(const Producer& other) : state_(other.state_) {
    if (state_) {
      state_->add_producer();
    }
  }
  Producer(Producer&& other) noexcept = default;
  Producer& operator=(Producer other) noexcept {
    state_.swap(other.state_);
    return *this;
  }
  ~Producer() {
    if (state_) {
      state_->release_producer();
    }
  }

  TaskState<T>* operator->() const noexcept { return state_.get(); }
  const std::shared_ptr<TaskState<T>>& shared() const noexcept { return state_; }

 private:
  std::shared_ptr<TaskState<T>> state_;
};

template <class T>
struct Promise;

}  // namespace detail

template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using State = detail::TaskState<T>;

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool valid() const noexcept { return static_cast<bool>(state_); }
  bool is_completed() const { return state_->done(); }
  bool is_faulted() const { return state_->done() && state_->error() != nullptr; }
  bool is_canceled() const {
    if (!is_faulted()) {
      return false;
    }
    try {
      std::rethrow_exception(state_->error());
    } catch (const TaskCanceledError&) {
      return true;
    } catch (...) {
      return false;
    }
  }
  // The failure of a faulted task; null otherwise.
  std::exception_ptr exception() const { return state_->done() ? state_->error() : nullptr; }

  // The outcome of a finished task: its value, or its failure rethrown.
  T get() const {
    assert(is_completed());
    if constexpr (std::is_void_v<T>) {
      state_->result(false);
    } else {
      return state_->result(false);
    }
  }

  // Runs `callback` once the task has finished: at once (on this thread) if it already has, else on the
  // thread that finishes it. The callback must not throw.
  void on_finished(std::function<void()> callback) const {
    if (!state_->add_continuation(callback)) {
      callback();
    }
  }

  struct Awaiter {
    detail::Reader<T> state;
    bool take;

    bool await_ready() const { return state->done(); }
    bool await_suspend(std::coroutine_handle<> handle) {
      // The awaiter lives in the suspended frame, which may resume (and end) on another thread before
      // add_continuation returns: touch nothing of `this` after the call.
      auto keep = state.shared();
      detail::Resumption resumption(handle);
      if (keep->add_continuation(resumption.continuation())) {
        return true;
      }
      resumption.withdraw();
      return false;
    }
    T await_resume() {
      // The value moves out only when no other Task can still read it.
      bool sole_owner = take && state.sole();
      if constexpr (std::is_void_v<T>) {
        state->result(sole_owner);
      } else {
        return state->result(sole_owner);
      }
    }
  };

  Awaiter operator co_await() const& { return Awaiter{state_, false}; }
  Awaiter operator co_await() && { return Awaiter{std::move(state_), true}; }

 private:
  detail::Reader<T> state_;
};

namespace detail {

template <class T>
struct PromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  std::variant<std::monostate, Stored<T>, std::exception_ptr> outcome;

  PromiseBase() = default;
  PromiseBase(const PromiseBase&) = delete;
  PromiseBase& operator=(const PromiseBase&) = delete;
  // A frame destroyed before it finished (its main loop ended while it waited) cancels its task. A frame
  // that finished has handed its state on already.
  ~PromiseBase() {
    if (state) {
      state->try_set_error(std::make_exception_ptr(TaskCanceledError()));
    }
  }

  Task<T> get_return_object() { return Task<T>(state); }
  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) noexcept {
      // Finish the task only after the frame is gone, so a continuation may safely drop the last Task.
      auto finishing = std::move(handle.promise().state);
      auto result = std::move(handle.promise().outcome);
      handle.destroy();
      if (result.index() == 2) {
        finishing->try_set_error(std::get<2>(std::move(result)));
      } else {
        finishing->try_set_value(std::get<1>(std::move(result)));
      }
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() noexcept { outcome.template emplace<2>(std::current_exception()); }
};

template <class T>
struct Promise : PromiseBase<T> {
  template <class U>
  requires std::is_convertible_v<U&&, T>
  void return_value(U&& value) { this->outcome.template emplace<1>(std::forward<U>(value)); }
};

template <>
struct Promise<void> : PromiseBase<void> {
  void return_void() noexcept { this->outcome.template emplace<1>(); }
};

}  // namespace detail

// The producer side of a Task that is finished by a callback rather than by a coroutine. Copies share
// the operation; when the last copy goes away before it is finished, the task ends with
// BrokenPromiseError.
template <class T = void>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

  Task<T> task() const { return Task<T>(state_.shared()); }

  template <class... U>
  bool try_set_result(U&&... value) {
    if constexpr (std::is_void_v<T>) {
      static_assert(sizeof...(U) == 0);
      return state_->try_set_value(std::monostate{});
    } else {
      return state_->try_set_value(detail::Stored<T>(std::forward<U>(value)...));
    }
  }
  bool try_set_exception(std::exception_ptr error) { return state_->try_set_error(std::move(error)); }
  bool try_set_canceled() { return try_set_exception(std::make_exception_ptr(TaskCanceledError())); }

 private:
  detail::Producer<T> state_;
};

template <class T>
Task<std::decay_t<T>> completed_task(T&& value) {
  TaskCompletionSource<std::decay_t<T>> source;
  source.try_set_result(std::forward<T>(value));
  return source.task();
}

inline Task<void> completed_task() {
  TaskCompletionSource<void> source;
  source.try_set_result();
  return source.task();
}

template <class T = void>
Task<T> faulted_task(std::exception_ptr error) {
  TaskCompletionSource<T> source;
  source.try_set_exception(std::move(error));
  return source.task();
}

}  // namespace platform::tasks
