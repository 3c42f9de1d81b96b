#pragma once
// Event<Args>: a list of handlers that an object raises with itself as sender. Handlers may subscribe and
// unsubscribe from any thread and from inside a handler; a raise calls the handlers subscribed when it
// started.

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
    auto next = std::make_shared<List>(handlers_ ? *handlers_ : List{});
    next->emplace_back(++last_token_, std::make_shared<Handler>(std::move(handler)));
    handlers_ = std::move(next);
    return last_token_;
  }

  void unsubscribe(EventToken token) {
    std::lock_guard lock(mutex_);
    if (!handlers_) {
      return;
    }
    auto next = std::make_shared<List>();
    for (const auto& entry : *handlers_) {
      if (entry.first != token) {
        next->push_back(entry);
      }
    }
    handlers_ = std::move(next);
  }

  bool empty() const {
    std::lock_guard lock(mutex_);
    return !handlers_ || handlers_->empty();
  }

  void raise(rtti::Object& sender, const Args& args) const {
    std::shared_ptr<const List> snapshot;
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
  using List = std::vector<std::pair<EventToken, std::shared_ptr<Handler>>>;
  mutable std::mutex mutex_;
  std::shared_ptr<const List> handlers_;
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
