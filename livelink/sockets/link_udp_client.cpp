/*
 * Receives datagrams on a loopback UDP socket, with the receives and the close run on one strand
 * over the worker pool. BeginReceive posts the receive and returns its PendingReceive; the
 * completion stores the bytes, sender and failure there, marks it completed and then runs the
 * callback, which can hand it to EndReceive. The posted handlers share ownership of the socket
 * state, so it outlives the client until they have run.
 */
#include "livelink/sockets/link_udp_client.h"

#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <stdexcept>

#include "platform/tasks/main_loop_impl.h"

namespace varrowick::livelink {

namespace detail {

struct DatagramSocket {
  using Strand = boost::asio::strand<boost::asio::thread_pool::executor_type>;

  DatagramSocket()
      : strand(boost::asio::make_strand(platform::tasks::worker_pool().get_executor())), socket(strand) {}

  // Declared before `socket`, which is constructed from it and so runs its completions on the
  // strand.
  Strand strand;
  boost::asio::ip::udp::socket socket;
  // Strand only: set by Close; nothing starts on the socket afterwards.
  bool closed = false;
};

}  // namespace detail

namespace {

using boost::asio::ip::udp;

// Larger than any datagram, so none is cut short.
constexpr std::size_t kLargestDatagram = 65536;

std::exception_ptr receive_failure(const boost::system::error_code& error) {
  return std::make_exception_ptr(boost::system::system_error(error, "datagram receive failed"));
}

}  // namespace

// The socket is used directly here because no handler exists yet. The endpoint is read back after
// binding, so for port 0 it holds the port the system picked.
LinkUdpClient::LinkUdpClient(std::uint16_t port) : socket_(std::make_shared<detail::DatagramSocket>()) {
  socket_->socket.open(udp::v4());
  socket_->socket.bind(udp::endpoint(boost::asio::ip::address_v4::loopback(), port));
  const auto local = socket_->socket.local_endpoint();
  local_ = LinkEndpoint(local.address().to_string(), local.port());
}

LinkUdpClient::~LinkUdpClient() {
  close();
}

std::shared_ptr<PendingReceive> LinkUdpClient::BeginReceive(ReceiveCallback callback, std::any state) {
  if (!callback) {
    throw std::invalid_argument("a receive needs a callback");
  }
  auto pending = std::make_shared<PendingReceive>(std::move(state));
  // Completes the receive and runs its callback, which must not let a failure escape onto the worker.
  auto finish = [pending, callback = std::move(callback)](std::exception_ptr failure) {
    // Completed before the callback runs, since EndReceive rejects a receive that is not.
    pending->complete(pending->datagram_.size(), std::move(failure));
    try {
      callback(pending);
    } catch (...) {
    }
  };
  boost::asio::post(socket_->strand, [socket = socket_, pending, finish] {
    if (socket->closed) {
      finish(receive_failure(boost::asio::error::operation_aborted));
      return;
    }
    pending->datagram_.resize(kLargestDatagram);
    auto sender = std::make_shared<udp::endpoint>();
    socket->socket.async_receive_from(
        boost::asio::buffer(pending->datagram_), *sender,
        [pending, sender, finish](const boost::system::error_code& error, std::size_t bytes) {
          // Trims the buffer to what arrived: a 12-byte datagram leaves 12 of the 65536 bytes, a
          // failure none.
          pending->datagram_.resize(error ? 0 : bytes);
          pending->sender_ = LinkEndpoint(sender->address().to_string(), sender->port());
          finish(error ? receive_failure(error) : nullptr);
        });
  });
  return pending;
}

std::vector<std::uint8_t> LinkUdpClient::EndReceive(const std::shared_ptr<PendingReceive>& pending,
                                                    LinkEndpoint& sender) {
  if (!pending || !pending->is_completed()) {
    throw std::invalid_argument("the receive has not finished");
  }
  if (pending->failure_) {
    std::rethrow_exception(pending->failure_);
  }
  sender = pending->sender_;
  // Moves the bytes out, so one call gets them.
  return std::move(pending->datagram_);
}

void LinkUdpClient::close() {
  // Closing aborts a receive in progress; `closed` makes one that reaches the strand later finish
  // with the same error.
  boost::asio::post(socket_->strand, [socket = socket_] {
    socket->closed = true;
    boost::system::error_code ignored;
    socket->socket.close(ignored);
  });
}

}  // namespace varrowick::livelink
