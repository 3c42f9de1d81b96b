/*
 * Keeps a list of handlers that can change while a notification is running. A raise takes a shared
 * pointer to the list under the lock and calls the handlers after releasing it. Changes go through
 * writable(), which copies the list if such a snapshot is still out.
 */
#include "platform/ui/bindable/notify_property_changed.h"

#include <algorithm>

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {

std::vector<PropertyChangedHandlerPtr>& PropertyChangedHandlers::writable() {
  // The caller must hold the mutex: raise() takes its snapshot under it, so no new holder can
  // appear between this test and the change.
  if (!handlers_ || handlers_.use_count() > 1) {
    handlers_ = handlers_ ? std::make_shared<std::vector<PropertyChangedHandlerPtr>>(*handlers_)
                          : std::make_shared<std::vector<PropertyChangedHandlerPtr>>();
  }
  return *handlers_;
}

void PropertyChangedHandlers::add(PropertyChangedHandlerPtr handler) {
  if (!handler) {
    return;
  }
  std::lock_guard lock(mutex_);
  auto& list = writable();
  list.push_back(std::move(handler));
  count_.store(list.size(), std::memory_order_release);
}

void PropertyChangedHandlers::remove(const PropertyChangedHandlerPtr& handler) {
  std::lock_guard lock(mutex_);
  if (!handlers_) {
    return;
  }
  // The latest subscriber is the likeliest to leave first (a binding re-watching its path).
  auto found = std::find(handlers_->rbegin(), handlers_->rend(), handler);
  if (found == handlers_->rend()) {
    return;
  }
  // A reverse iterator's base() is one past its element: a match at index 1 has its base at 2,
  // hence the minus 1. An index is taken because writable() may replace the vector, which would
  // leave the iterator pointing into the old one.
  auto index = std::distance(handlers_->begin(), found.base()) - 1;
  auto& list = writable();
  list.erase(list.begin() + index);
  count_.store(list.size(), std::memory_order_release);
}

bool PropertyChangedHandlers::empty() const {
  return count_.load(std::memory_order_acquire) == 0;
}

void PropertyChangedHandlers::raise(rtti::Object& sender, const std::string& property_name) const {
  if (empty()) {
    return;
  }
  std::shared_ptr<const std::vector<PropertyChangedHandlerPtr>> snapshot;
  {
    // Held only for the pointer copy, so a handler may add or remove handlers without deadlock.
    std::lock_guard lock(mutex_);
    snapshot = handlers_;
  }
  if (!snapshot || snapshot->empty()) {
    return;
  }
  PropertyChangedEventArgs args(property_name);
  for (const auto& handler : *snapshot) {
    (*handler)(sender, args);
  }
}

PLATFORM_UI_REGISTER(INotifyPropertyChanged) {}

}  // namespace platform::ui
