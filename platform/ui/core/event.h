#pragma once
// Event<Args>: a list of handlers that an object raises with itself as sender. Handlers may subscribe and
// unsubscribe from any thread and from inside a handler; a raise calls the handlers subscribed when it
// started.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/rtti/value.h"

namespace platform::ui {

// Identifies one subscription; 0 is never handed out.
using EventToken = std::uint64_t;

template <class Args>
class Event {
 public:
  using Handler = std::function<void(rtti::Object& sender, const Args& args)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    writable().emplace_back(++last_token_, std::make_shared<Handler>(std::move(handler)));
    return last_token_;
  }

  void unsubscribe(EventToken token) {
    std::lock_guard lock(mutex_);
    if (!handlers_) {
      return;
    }
    // Tokens grow with each subscription, so the list is ordered by token.
    auto found = std::lower_bound(handlers_->begin(), handlers_->end(), token,
                                  [](const Entry& entry, EventToken wanted) { return entry.first < wanted; });
    if (found == handlers_->end() || found->first != token) {
      return;
    }
    auto index = found - handlers_->begin();
    auto& list = writable();
    list.erase(list.begin() + index);
  }

  bool empty() const {
    std::lock_guard lock(mutex_);
    return !handlers_ || handlers_->empty();
  }

  void raise(rtti::Object& sender, const Args& args) const {
    std::shared_ptr<const List> snapshot;  // a raise shares the list; a change meanwhile copies it
    {
      std::lock_guard lock(mutex_);
      snapshot = handlers_;
    }
    if (!snapshot) {
      return;
    }
    for (const auto& entry : *snapshot) {
      (*entry.second)(sender, args);
    }
  }

 private:
  using Entry = std::pair<EventToken, std::shared_ptr<Handler>>;
  using List = std::vector<Entry>;

  // The list to change, under the lock: changed in place unless a raise still holds it, copied then.
  List& writable() {
    if (!handlers_ || handlers_.use_count() > 1) {
      handlers_ = std::make_shared<List>(handlers_ ? *handlers_ : List{});
    }
    return *handlers_;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<List> handlers_;
  EventToken last_token_ = 0;
};

// Unsubscribes from an event when it goes away; keep it as long as the handler should run. The event
// must outlive it (hold it in the object that owns the event, or in something that dies first).
template <class Args>
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  ScopedSubscription(Event<Args>& event, typename Event<Args>::Handler handler)
      : event_(&event), token_(event.subscribe(std::move(handler))) {}
  ScopedSubscription(ScopedSubscription&& other) noexcept
      : event_(std::exchange(other.event_, nullptr)), token_(other.token_) {}
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
    if (this != &other) {
      reset();
      event_ = std::exchange(other.event_, nullptr);
      token_ = other.token_;
    }
    return *this;
  }
  ~ScopedSubscription() { reset(); }

  void reset() {
    if (event_ != nullptr) {
      event_->unsubscribe(token_);
      event_ = nullptr;
    }
  }

 private:
  Event<Args>* event_ = nullptr;
  EventToken token_ = 0;
};

}  // namespace platform::ui
