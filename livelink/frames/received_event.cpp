#include "livelink/frames/received_event.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace varrowick::livelink {

ReceivedEvent::Token ReceivedEvent::Subscribe(Handler handler) {
  if (!handler) {
    throw std::invalid_argument("ReceivedEvent::Subscribe: the handler is empty");
  }
  const Token token = next_token_.fetch_add(1, std::memory_order_relaxed);
  auto current = subscriptions_.load();
  std::shared_ptr<const Subscriptions> combined;
  do {
    auto list = current ? std::make_shared<Subscriptions>(*current) : std::make_shared<Subscriptions>();
    list->push_back({token, handler});
    combined = std::move(list);
  } while (!subscriptions_.compare_exchange_weak(current, combined));
  return token;
}

bool ReceivedEvent::Unsubscribe(Token token) {
  auto current = subscriptions_.load();
  std::shared_ptr<const Subscriptions> reduced;
  do {
    if (!current) {
      return false;
    }
    const auto found = std::find_if(current->begin(), current->end(),
                                    [token](const Subscription& entry) { return entry.token == token; });
    if (found == current->end()) {
      return false;
    }
    auto list = std::make_shared<Subscriptions>();
    list->reserve(current->size() - 1);
    std::copy(current->begin(), found, std::back_inserter(*list));
    std::copy(std::next(found), current->end(), std::back_inserter(*list));
    reduced = std::move(list);
  } while (!subscriptions_.compare_exchange_weak(current, reduced));
  return true;
}

}  // namespace varrowick::livelink
