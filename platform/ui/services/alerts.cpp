/*
 * Holds a first-in, first-out queue of alerts, each paired with the completion source its asker
 * awaits. show appends, front lets a viewer read the oldest, and answer removes it and completes
 * its task. The mutex guards the queue alone and is released before changed is raised, so a
 * handler can call front or answer without deadlocking.
 */
#include "platform/ui/services/alerts.h"

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {

AlertService& AlertService::instance() {
  static const auto kService = std::make_shared<AlertService>();
  return *kService;
}

tasks::Task<void> AlertService::show(const Page* page, std::string title, std::string message,
                                     std::string cancel) {
  tasks::Task<void> task;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Pending{AlertInfo{std::move(title), std::move(message), std::move(cancel), page}, {}});
    task = queue_.back().done.task();
  }
  changed.raise(*this, EventArgs());
  return task;
}

std::optional<AlertInfo> AlertService::front() const {
  std::lock_guard lock(mutex_);
  if (queue_.empty()) {
    return std::nullopt;
  }
  return queue_.front().info;
}

std::size_t AlertService::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

bool AlertService::answer() {
  tasks::TaskCompletionSource<void> done;
  {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) {
      return false;
    }
    // Copied out first, because erasing the entry destroys the queue's own source.
    done = queue_.front().done;
    queue_.erase(queue_.begin());
  }
  changed.raise(*this, EventArgs());
  // Completed after changed, so handlers have seen the shorter queue before the task finishes.
  done.try_set_result();
  return true;
}

void AlertService::clear() {
  {
    std::lock_guard lock(mutex_);
    queue_.clear();
  }
  changed.raise(*this, EventArgs());
}

PLATFORM_UI_REGISTER(AlertService) {}

}  // namespace platform::ui
