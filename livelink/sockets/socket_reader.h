#pragma once
// Receives from a link stream socket, one receive begun and completed at a time.

#include <cstddef>
#include <memory>

#include "livelink/sockets/pending_receive.h"

namespace varrowick::livelink {

namespace detail {
struct StreamSocket;
}

class SocketReader {
 public:
  explicit SocketReader(std::shared_ptr<detail::StreamSocket> socket) : socket_(std::move(socket)) {}

  // Begins receiving at most `size` bytes into `buffer` from `offset`; `flags` are socket message
  // flags (0: none). `callback` runs on a worker thread once the receive has finished. A receive begun
  // while the socket still connects starts when the connection opens, and fails when it does not.
  // Throws std::out_of_range when the range does not fit the buffer, std::invalid_argument for an
  // empty buffer or callback.
  std::shared_ptr<PendingReceive> BeginReceive(const ReceiveBuffer& buffer, std::size_t offset,
                                               std::size_t size, int flags, ReceiveCallback callback,
                                               std::any state);

  // The number of bytes read, 0 when the peer closed the connection; throws the receive's failure.
  std::size_t EndReceive(const std::shared_ptr<PendingReceive>& pending);

 private:
  std::shared_ptr<detail::StreamSocket> socket_;
};

}  // namespace varrowick::livelink
