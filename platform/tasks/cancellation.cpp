/*
 * Tokens and their source share one locked state, and callbacks run outside its lock, so they may
 * use the token again.
 */
#include "platform/tasks/cancellation.h"

#include <vector>

namespace platform::tasks {

bool CancellationToken::is_cancellation_requested() const {
  if (!state_) {
    return false;
  }
  std::lock_guard lock(state_->mutex);
  return state_->canceled;
}

std::uint64_t CancellationToken::register_callback(std::function<void()> callback) const {
  if (!state_) {
    return 0;
  }
  {
    // Flag and map are checked under one lock, so a callback racing with cancel() is either queued
    // in time or run below, not lost.
    std::lock_guard lock(state_->mutex);
    if (!state_->canceled) {
      auto id = state_->next_id++;
      state_->callbacks.emplace(id, std::move(callback));
      return id;
    }
  }
  callback();
  return 0;
}

void CancellationToken::unregister(std::uint64_t id) const {
  if (!state_ || id == 0) {
    return;
  }
  std::lock_guard lock(state_->mutex);
  state_->callbacks.erase(id);
}

void CancellationSource::cancel() {
  std::map<std::uint64_t, std::function<void()>> callbacks;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->canceled) {
      return;
    }
    state_->canceled = true;
    // Once taken here, a callback can no longer be stopped by unregister().
    callbacks.swap(state_->callbacks);
  }
  for (auto& [id, callback] : callbacks) {
    callback();
  }
}

}  // namespace platform::tasks
