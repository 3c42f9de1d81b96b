#pragma once
// MessagingCenter: the message hub. A subscriber names a message by its text and the sender and argument
// types; a send with the same text and types reaches every subscription in the order they were made.
// A subscription lasts while its handle lives (keep it in the subscriber) or until unsubscribed.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/rtti/rtti.h"

namespace platform::ui {

class MessageSubscription {
 public:
  MessageSubscription() = default;
  explicit MessageSubscription(std::uint64_t id) : id_(id) {}
  MessageSubscription(MessageSubscription&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  MessageSubscription& operator=(MessageSubscription&& other) noexcept;
  ~MessageSubscription() { reset(); }
  MessageSubscription(const MessageSubscription&) = delete;
  MessageSubscription& operator=(const MessageSubscription&) = delete;

  bool active() const { return id_ != 0; }
  void reset();

 private:
  std::uint64_t id_ = 0;
};

class MessagingCenter final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(MessagingCenter)
 public:
  // `source`, when given, only lets sends from that sender through.
  template <class Sender, class Args>
  [[nodiscard]] static MessageSubscription subscribe(const void* subscriber, const std::string& message,
                                                     std::function<void(Sender&, const Args&)> callback,
                                                     const Sender* source = nullptr) {
    return add(subscriber, message, typeid(Sender), typeid(Args), source,
               [callback = std::move(callback)](void* sender, const void* args) {
                 callback(*static_cast<Sender*>(sender), *static_cast<const Args*>(args));
               });
  }

  template <class Sender, class Args>
  static void send(Sender& sender, const std::string& message, const Args& args) {
    deliver(message, typeid(Sender), typeid(Args), &sender, &args);
  }

  // Ends the subscriber's subscriptions to the message with those types.
  template <class Sender, class Args>
  static void unsubscribe(const void* subscriber, const std::string& message) {
    remove(subscriber, message, typeid(Sender), typeid(Args));
  }

  static void end(std::uint64_t id);
  // The number of live subscriptions (for tests).
  static std::size_t subscription_count();

 private:
  using Deliver = std::function<void(void* sender, const void* args)>;
  static MessageSubscription add(const void* subscriber, const std::string& message, std::type_index sender,
                                 std::type_index args, const void* source, Deliver deliver);
  static void deliver(const std::string& message, std::type_index sender, std::type_index args,
                      void* sender_object, const void* args_object);
  static void remove(const void* subscriber, const std::string& message, std::type_index sender,
                     std::type_index args);
};

}  // namespace platform::ui
