#pragma once
// The link's stream client: an unconnected TCP client that connects to a host by name and hands out
// readers over its socket. Completions run on worker threads.

#include <cstdint>
#include <memory>
#include <string>

#include "livelink/sockets/socket_reader.h"
#include "platform/tasks/task.h"

namespace varrowick::livelink {

namespace detail {
struct StreamSocket;
}

class LinkTcpClient {
 public:
  LinkTcpClient();
  // Closes the socket.
  ~LinkTcpClient();
  LinkTcpClient(const LinkTcpClient&) = delete;
  LinkTcpClient& operator=(const LinkTcpClient&) = delete;

  // Starts connecting to `host` on `port`: the task finishes when the connection opens, or faults when
  // the name does not resolve, every address refuses, or the host is not one the link may reach
  // (IsPermittedHost; a host other than the named development host connects to loopback addresses only).
  platform::tasks::Task<void> connect_async(const std::string& host, std::uint16_t port);

  // A reader over the socket; its receives wait for a connect still running.
  std::shared_ptr<SocketReader> make_reader() const;

  // Closes the socket: a connect or receive still running fails. Further calls do nothing.
  void close();

 private:
  std::shared_ptr<detail::StreamSocket> socket_;
};

}  // namespace varrowick::livelink
