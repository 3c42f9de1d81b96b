#pragma once
// Stand-ins for the development host in the link's tests, on loopback addresses and free ports: a probe
// listener that answers each connection as told, and a stream listener whose connections the test
// drives by hand.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "livelink/frame_writer/frame_writer.h"

namespace varrowick::livelink::testing {

enum class ProbeAnswer {
  Identity,         // the identity byte, then the connection closes
  IdentityAndMore,  // the identity byte and further bytes
  WrongByte,        // another byte
  CloseSilently,    // closes without sending
  Reset,            // resets the connection (the reader's receive fails)
  StaySilent,       // keeps the connection open and sends nothing
};

class ProbeListener {
 public:
  // Listens on `address` (a 127.0.0.x address) and `port` (0: a free one).
  explicit ProbeListener(ProbeAnswer answer, const std::string& address = "127.0.0.1",
                         std::uint16_t port = 0);
  ~ProbeListener();

  std::uint16_t port() const;
  // Connections accepted so far.
  int connections() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class StreamListener {
 public:
  using Clock = std::chrono::steady_clock;

  // Listens on 127.0.0.1 and a free port.
  StreamListener();
  ~StreamListener();

  std::uint16_t port() const;
  // Waits until more than `count` connections have been accepted; false after `limit`.
  bool wait_for_connections(std::size_t count, std::chrono::milliseconds limit);
  std::vector<Clock::time_point> accept_times() const;
  // Writes to, or closes, the newest connection.
  void send(const FrameBytes& bytes);
  void close_newest();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A loopback port on which nothing listens: connecting to it is refused.
std::uint16_t refusing_port();

}  // namespace varrowick::livelink::testing
