#pragma once
// Cancellation: a source that requests it once, and tokens that observers hold and register callbacks on.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform::tasks {

namespace detail {
struct CancellationState {
  std::mutex mutex;
  bool canceled = false;
  std::uint64_t next_id = 1;
  std::map<std::uint64_t, std::function<void()>> callbacks;
};
}  // namespace detail

class CancellationToken {
 public:
  // A token that is never cancelled.
  CancellationToken() = default;

  bool can_be_canceled() const noexcept { return state_ != nullptr; }
  bool is_cancellation_requested() const;

  // Runs `callback` when cancellation is requested: at once, on this thread, if it already is; else on the
  // thread that cancels. Gives an id for unregister(), or 0 when the callback ran or never will.
  std::uint64_t register_callback(std::function<void()> callback) const;
  void unregister(std::uint64_t id) const;

 private:
  friend class CancellationSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> state_;
};

class CancellationSource {
 public:
  CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

  CancellationToken token() const { return CancellationToken(state_); }
  bool is_cancellation_requested() const { return token().is_cancellation_requested(); }
  // Requests cancellation once and runs the registered callbacks on this thread; later calls do nothing.
  void cancel();

 private:
  std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace platform::tasks
