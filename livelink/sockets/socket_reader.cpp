#include "livelink/sockets/socket_reader.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <stdexcept>

#include "livelink/sockets/detail/stream_socket.h"

namespace varrowick::livelink {
namespace {

std::exception_ptr receive_failure(const boost::system::error_code& error) {
  return std::make_exception_ptr(boost::system::system_error(error, "receive failed"));
}

// The end of the stream finishes a receive with no bytes and no failure.
template <class Finish>
void finish_receive(const Finish& finish, const boost::system::error_code& error, std::size_t bytes) {
  if (error == boost::asio::error::eof) {
    finish(0, nullptr);
  } else if (error) {
    finish(0, receive_failure(error));
  } else {
    finish(bytes, nullptr);
  }
}

constexpr int kMostNestedReadyReceives = 16;

// Counts a receive that completes at once for as long as its callback runs.
class ReadyReceive {
 public:
  explicit ReadyReceive(int& depth) : depth_(depth) { ++depth_; }
  ReadyReceive(const ReadyReceive&) = delete;
  ReadyReceive& operator=(const ReadyReceive&) = delete;
  ~ReadyReceive() { --depth_; }

 private:
  int& depth_;
};

// Bytes already waiting complete a receive here, on the socket's strand, without a round through the
// worker pool (which wakes a thread for every completion: most of the link's time for large frames).
// The next receive begins from this one's callback, so a run of them nests; past a few the receive goes
// the asynchronous way and the stack unwinds. False when nothing was waiting.
template <class Finish>
bool try_receive_waiting_bytes(detail::StreamSocket& socket, std::uint8_t* data, std::size_t size, int flags,
                               const Finish& finish) {
  if (socket.ready_receive_depth >= kMostNestedReadyReceives || size == 0) {
    return false;
  }
  boost::system::error_code error;
  if (!socket.socket.non_blocking()) {  // set once: the setter asks the kernel every time
    socket.socket.non_blocking(true, error);
    if (error) {
      return false;
    }
  }
  const auto bytes = socket.socket.receive(
      boost::asio::buffer(data, size), static_cast<boost::asio::socket_base::message_flags>(flags), error);
  if (error == boost::asio::error::would_block || error == boost::asio::error::try_again) {
    return false;
  }
  const ReadyReceive nested(socket.ready_receive_depth);
  finish_receive(finish, error, bytes);
  return true;
}

}  // namespace

std::shared_ptr<PendingReceive> SocketReader::BeginReceive(const ReceiveBuffer& buffer, std::size_t offset,
                                                           std::size_t size, int flags,
                                                           ReceiveCallback callback, std::any state) {
  if (!buffer || !callback) {
    throw std::invalid_argument("a receive needs a buffer and a callback");
  }
  if (offset > buffer->size() || size > buffer->size() - offset) {
    throw std::out_of_range("the receive does not fit its buffer");
  }
  auto pending = std::make_shared<PendingReceive>(std::move(state));
  // Completes the receive and runs its callback, which must not let a failure escape onto the worker.
  auto finish = [pending, callback = std::move(callback)](std::size_t bytes, std::exception_ptr failure) {
    pending->complete(bytes, std::move(failure));
    try {
      callback(pending);
    } catch (...) {
    }
  };
  auto socket = socket_;
  auto receive = [socket, buffer, offset, size, flags, finish] {
    if (socket->closed) {
      finish(0, receive_failure(boost::asio::error::operation_aborted));
      return;
    }
    if (try_receive_waiting_bytes(*socket, buffer->data() + offset, size, flags, finish)) {
      return;
    }
    socket->socket.async_receive(boost::asio::buffer(buffer->data() + offset, size),
                                 static_cast<boost::asio::socket_base::message_flags>(flags),
                                 [buffer, finish](const boost::system::error_code& error, std::size_t bytes) {
                                   finish_receive(finish, error, bytes);
                                 });
  };
  auto connected = socket->connected;
  if (!connected.valid()) {
    boost::asio::post(socket->strand,
                      [finish] { finish(0, receive_failure(boost::asio::error::not_connected)); });
    return pending;
  }
  // A receive begun while the socket connects waits for the connection on the socket's strand. One
  // begun from a completion of this socket (the next receive) is already there and starts at once.
  connected.on_finished([socket, connected, receive, finish] {
    boost::asio::dispatch(socket->strand, [connected, receive, finish] {
      if (auto failure = connected.exception()) {
        finish(0, failure);
      } else {
        receive();
      }
    });
  });
  return pending;
}

std::size_t SocketReader::EndReceive(const std::shared_ptr<PendingReceive>& pending) {
  if (!pending || !pending->is_completed()) {
    throw std::invalid_argument("the receive has not finished");
  }
  if (pending->failure_) {
    std::rethrow_exception(pending->failure_);
  }
  return pending->bytes_;
}

}  // namespace varrowick::livelink
