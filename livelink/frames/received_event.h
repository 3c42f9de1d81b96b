#pragma once
// The subscribers of complete frames. Subscribing and unsubscribing are safe from any thread: each
// swaps in a new, never again changed handler list, so raising runs the handlers of one snapshot
// without holding any lock, and a handler may subscribe or unsubscribe.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "livelink/frames/peer_frame_event_args.h"

namespace varrowick::livelink {

class PeerFrameParser;

class ReceivedEvent {
 public:
  using Handler = std::function<void(PeerFrameParser& sender, PeerFrameEventArgs& args)>;
  using Token = std::uint64_t;

  ReceivedEvent() = default;
  ReceivedEvent(const ReceivedEvent&) = delete;
  ReceivedEvent& operator=(const ReceivedEvent&) = delete;

  // Adds `handler` after the present ones; the token removes it again. An empty handler is refused
  // with std::invalid_argument.
  Token subscribe(Handler handler);
  // False when the token is not (or no longer) subscribed.
  bool unsubscribe(Token token);

 private:
  friend class PeerFrameParser;

  struct Subscription {
    Token token;
    Handler handler;
  };
  using Subscriptions = std::vector<Subscription>;

  // The handlers as they stand now; null or empty when nobody listens.
  std::shared_ptr<const Subscriptions> snapshot() const;

  // Guards only the pointer, never a handler's run. (libstdc++ 12's std::atomic<std::shared_ptr>
  // releases its internal lock without release ordering after a load, a data race.)
  mutable std::mutex mutex_;
  std::shared_ptr<const Subscriptions> subscriptions_;
  std::atomic<Token> next_token_{1};
};

}  // namespace varrowick::livelink
