/*
 * Races a timer on the worker pool against the token; whichever finishes the shared completion
 * source first decides the outcome, and the later attempt does nothing. The pending timer handler
 * keeps the state alive, so the caller need only hold the task.
 */
#include "platform/tasks/delay.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <utility>

#include "platform/tasks/main_loop_impl.h"

namespace platform::tasks {
namespace {

struct DelayState {
  explicit DelayState(boost::asio::strand<boost::asio::thread_pool::executor_type> strand)
      : timer(std::move(strand)) {}
  boost::asio::steady_timer timer;
  TaskCompletionSource<void> source;
  std::uint64_t registration = 0;
};

}  // namespace

Task<void> delay(std::chrono::milliseconds wait, const CancellationToken& token) {
  auto state = std::make_shared<DelayState>(boost::asio::make_strand(worker_pool().get_executor()));
  auto task = state->source.task();
  if (token.is_cancellation_requested()) {
    state->source.try_set_canceled();
    return task;
  }
  // Held weakly, so a long-lived token does not keep a finished delay's timer alive.
  state->registration = token.register_callback([weak = std::weak_ptr<DelayState>(state)] {
    if (auto alive = weak.lock()) {
      alive->source.try_set_canceled();
      boost::asio::post(alive->timer.get_executor(), [alive] { alive->timer.cancel(); });
    }
  });
  // The timer is only touched on its strand; cancellation finishes the task at once and then frees the timer.
  boost::asio::post(state->timer.get_executor(), [state, wait, token] {
    state->timer.expires_after(wait);
    state->timer.async_wait([state, token](const boost::system::error_code& error) {
      // Runs on expiry and on cancellation alike, so the token does not gather callbacks of
      // finished delays.
      token.unregister(state->registration);
      if (!error) {
        state->source.try_set_result();
      }
    });
  });
  return task;
}

}  // namespace platform::tasks
