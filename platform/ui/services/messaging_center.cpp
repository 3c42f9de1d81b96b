/*
 * Delivers messages from senders to subscribers that need not know each other. A single locked
 * list holds the subscriptions; add appends one and returns a MessageSubscription that carries its
 * id, while remove and end erase entries. deliver picks its targets under the lock but runs the
 * callbacks outside it, so a callback may subscribe, unsubscribe or send again.
 */
#include "platform/ui/services/messaging_center.h"

#include <algorithm>

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {
namespace {

struct Entry {
  std::uint64_t id;
  const void* subscriber;
  std::string message;
  std::type_index sender;
  std::type_index args;
  // Null accepts any sender object; otherwise only this one matches.
  const void* source;
  // Shared, so a callback collected by deliver stays alive even if its entry is erased while it
  // runs.
  std::shared_ptr<std::function<void(void*, const void*)>> deliver;
};

struct Hub {
  std::mutex mutex;
  std::vector<Entry> entries;
  // Incremented before use, so ids start at 1 and 0 is free to mark an empty MessageSubscription.
  std::uint64_t last_id = 0;
};

Hub& hub() {
  static Hub instance;
  return instance;
}

}  // namespace

MessageSubscription& MessageSubscription::operator=(MessageSubscription&& other) noexcept {
  if (this != &other) {
    reset();
    // Taking the id leaves 0 behind in the other object, so the subscription is not ended twice.
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void MessageSubscription::reset() {
  if (id_ != 0) {
    MessagingCenter::end(std::exchange(id_, 0));
  }
}

MessageSubscription MessagingCenter::add(const void* subscriber, const std::string& message,
                                         std::type_index sender, std::type_index args, const void* source,
                                         Deliver deliver) {
  if (subscriber == nullptr) {
    throw ArgumentNullError("subscriber");
  }
  auto& h = hub();
  std::lock_guard lock(h.mutex);
  auto id = ++h.last_id;
  h.entries.push_back(
      Entry{id, subscriber, message, sender, args, source, std::make_shared<Deliver>(std::move(deliver))});
  return MessageSubscription(id);
}

void MessagingCenter::deliver(const std::string& message, std::type_index sender, std::type_index args,
                              void* sender_object, const void* args_object) {
  std::vector<std::pair<std::uint64_t, std::shared_ptr<Deliver>>> targets;
  {
    auto& h = hub();
    std::lock_guard lock(h.mutex);
    for (const auto& entry : h.entries) {
      // Types must be identical: a subscription for a base sender type does not receive messages
      // sent under a derived type.
      if (entry.message == message && entry.sender == sender && entry.args == args &&
          (entry.source == nullptr || entry.source == sender_object)) {
        targets.emplace_back(entry.id, entry.deliver);
      }
    }
  }
  for (const auto& [id, callback] : targets) {
    // Checked again before each call: if the first callback unsubscribes the second, the second is
    // skipped. One added during delivery waits for the next message, as it is not in targets.
    bool still_subscribed = false;
    {
      auto& h = hub();
      std::lock_guard lock(h.mutex);
      still_subscribed =
          std::any_of(h.entries.begin(), h.entries.end(), [id = id](const Entry& e) { return e.id == id; });
    }
    if (still_subscribed) {
      (*callback)(sender_object, args_object);
    }
  }
}

void MessagingCenter::remove(const void* subscriber, const std::string& message, std::type_index sender,
                             std::type_index args) {
  auto& h = hub();
  std::lock_guard lock(h.mutex);
  // Erases every match whatever its source filter, and does nothing when there is none.
  std::erase_if(h.entries, [&](const Entry& e) {
    return e.subscriber == subscriber && e.message == message && e.sender == sender && e.args == args;
  });
}

void MessagingCenter::end(std::uint64_t id) {
  auto& h = hub();
  std::lock_guard lock(h.mutex);
  std::erase_if(h.entries, [&](const Entry& e) { return e.id == id; });
}

std::size_t MessagingCenter::subscription_count() {
  auto& h = hub();
  std::lock_guard lock(h.mutex);
  return h.entries.size();
}

PLATFORM_UI_REGISTER(MessagingCenter) {}

}  // namespace platform::ui
