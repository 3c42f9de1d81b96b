/*
 * Keeps the handlers in a list that is replaced, not edited: subscribe and unsubscribe copy it
 * under the mutex, change the copy and swap the pointer. A raise already under way goes on with
 * the list snapshot gave it, so a handler removed meanwhile may still be called once more.
 */
#include "livelink/frames/received_event.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace varrowick::livelink {

ReceivedEvent::Token ReceivedEvent::subscribe(Handler handler) {
  if (!handler) {
    throw std::invalid_argument("ReceivedEvent::Subscribe: the handler is empty");
  }
  // Tokens need only be distinct, so relaxed ordering is enough; the order of calls comes from the
  // list.
  const Token token = next_token_.fetch_add(1, std::memory_order_relaxed);
  std::lock_guard lock(mutex_);
  auto combined =
      subscriptions_ ? std::make_shared<Subscriptions>(*subscriptions_) : std::make_shared<Subscriptions>();
  combined->push_back({token, std::move(handler)});
  subscriptions_ = std::move(combined);
  return token;
}

bool ReceivedEvent::unsubscribe(Token token) {
  std::lock_guard lock(mutex_);
  if (!subscriptions_) {
    return false;
  }
  auto reduced = std::make_shared<Subscriptions>(*subscriptions_);
  const auto removed = std::remove_if(reduced->begin(), reduced->end(),
                                      [token](const Subscription& entry) { return entry.token == token; });
  if (removed == reduced->end()) {
    return false;
  }
  reduced->erase(removed, reduced->end());
  subscriptions_ = std::move(reduced);
  return true;
}

std::shared_ptr<const ReceivedEvent::Subscriptions> ReceivedEvent::snapshot() const {
  std::lock_guard lock(mutex_);
  return subscriptions_;
}

}  // namespace varrowick::livelink
