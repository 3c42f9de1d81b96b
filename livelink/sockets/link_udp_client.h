#pragma once
// The link's datagram client: a UDP socket bound to a port on the loopback address, so only this
// machine can send to it. Completions run on worker threads.

#include <cstdint>
#include <memory>
#include <vector>

#include "livelink/sockets/link_endpoint.h"
#include "livelink/sockets/pending_receive.h"

namespace varrowick::livelink {

namespace detail {
struct DatagramSocket;
}

class LinkUdpClient {
 public:
  // Binds to `port` on 127.0.0.1 (0: a free port); throws std::system_error when it cannot.
  explicit LinkUdpClient(std::uint16_t port);
  ~LinkUdpClient();
  LinkUdpClient(const LinkUdpClient&) = delete;
  LinkUdpClient& operator=(const LinkUdpClient&) = delete;

  // Begins receiving one datagram; `callback` runs on a worker thread once it has arrived or the
  // receive has failed.
  std::shared_ptr<PendingReceive> BeginReceive(ReceiveCallback callback, std::any state);

  // The datagram's bytes; sets `sender` to where it came from. Throws the receive's failure.
  std::vector<std::uint8_t> EndReceive(const std::shared_ptr<PendingReceive>& pending, LinkEndpoint& sender);

  // Where the client is bound.
  const LinkEndpoint& local_endpoint() const { return local_; }

  // Closes the socket: a receive still running fails. Further calls do nothing.
  void close();

 private:
  std::shared_ptr<detail::DatagramSocket> socket_;
  LinkEndpoint local_;
};

}  // namespace varrowick::livelink
