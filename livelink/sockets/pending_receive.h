#pragma once
// One receive begun on a link socket: its completion callback is handed it, and the socket's
// EndReceive completes it (gives its bytes, or throws its failure).

#include <any>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "livelink/sockets/link_endpoint.h"

namespace varrowick::livelink {

// A byte array that a receive fills: shared, so it outlives a receive that its owner abandons.
using ReceiveBuffer = std::shared_ptr<std::vector<std::uint8_t>>;

class PendingReceive {
 public:
  explicit PendingReceive(std::any state) : state_(std::move(state)) {}

  // What the caller handed to the receive's beginning.
  const std::any& async_state() const { return state_; }
  bool is_completed() const { return completed_.load(std::memory_order_acquire); }

 private:
  friend class SocketReader;
  friend class LinkUdpClient;

  void complete(std::size_t bytes, std::exception_ptr failure) {
    bytes_ = bytes;
    failure_ = std::move(failure);
    completed_.store(true, std::memory_order_release);
  }

  std::any state_;
  std::atomic<bool> completed_{false};
  std::size_t bytes_ = 0;
  std::exception_ptr failure_;
  // Datagrams only: the datagram and its sender.
  std::vector<std::uint8_t> datagram_;
  LinkEndpoint sender_;
};

using ReceiveCallback = std::function<void(const std::shared_ptr<PendingReceive>&)>;

}  // namespace varrowick::livelink
