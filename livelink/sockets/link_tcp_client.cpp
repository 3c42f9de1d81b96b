/*
 * Opens the link's TCP connection: the host is checked in the caller's thread, then resolving,
 * filtering the addresses and connecting run as steps on the socket's strand. The outcome travels
 * through one completion source, whose task is both returned and kept in the shared socket. Each
 * step holds the socket by shared ownership, so it outlives the client while work is pending.
 */
#include "livelink/sockets/link_tcp_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <stdexcept>
#include <vector>

#include "livelink/sockets/detail/reachable_endpoints.h"
#include "livelink/sockets/detail/stream_socket.h"
#include "livelink/sockets/link_hosts.h"
#include "platform/tasks/main_loop_impl.h"

namespace varrowick::livelink {

using boost::asio::ip::tcp;

namespace detail {

std::vector<tcp::endpoint> reachable_endpoints(const tcp::resolver::results_type& results,
                                               std::string_view host) {
  const auto named = named_development_host();
  // If the variable names devbox, devbox keeps all its addresses while localhost still keeps only
  // loopback ones.
  const bool loopback_only = !named || *named != host;
  std::vector<tcp::endpoint> endpoints;
  for (const auto& entry : results) {
    if (!loopback_only || is_loopback_address(entry.endpoint().address().to_string())) {
      endpoints.push_back(entry.endpoint());
    }
  }
  return endpoints;
}

// The strand must be declared before the resolver and the socket, which are built on it.
StreamSocket::StreamSocket()
    : strand(boost::asio::make_strand(platform::tasks::worker_pool().get_executor())),
      resolver(strand),
      socket(strand) {}

}  // namespace detail

namespace {

using platform::tasks::TaskCompletionSource;

std::exception_ptr connect_failure(const boost::system::error_code& error, const std::string& host,
                                   std::uint16_t port) {
  return std::make_exception_ptr(
      boost::system::system_error(error, "cannot connect to " + host + " port " + std::to_string(port)));
}

}  // namespace

LinkTcpClient::LinkTcpClient() : socket_(std::make_shared<detail::StreamSocket>()) {}

LinkTcpClient::~LinkTcpClient() {
  close();
}

platform::tasks::Task<void> LinkTcpClient::connect_async(const std::string& host, std::uint16_t port) {
  TaskCompletionSource<void> source;
  // Stored before any step is posted, so a reader made after this call finds a valid task, even if
  // the connect has already failed.
  socket_->connected = source.task();
  if (!is_permitted_host(host)) {
    source.try_set_exception(std::make_exception_ptr(std::invalid_argument(
        "the link reaches this machine only: " + host + " is neither a loopback host nor the host named in " +
        std::string(kDevelopmentHostVariable))));
    return source.task();
  }
  boost::asio::post(socket_->strand, [socket = socket_, host, port, source]() mutable {
    // A close posted earlier on the strand has already run; the connect then fails as aborted
    // instead of opening a closed socket.
    if (socket->closed) {
      source.try_set_exception(connect_failure(boost::asio::error::operation_aborted, host, port));
      return;
    }
    socket->resolver.async_resolve(
        host, std::to_string(port),
        [socket, host, port, source](const boost::system::error_code& error,
                                     const tcp::resolver::results_type& results) mutable {
          if (error || socket->closed) {
            // A close during a successful resolve leaves no error of its own, so aborted is
            // reported in its place.
            source.try_set_exception(
                connect_failure(error ? error : boost::asio::error::operation_aborted, host, port));
            return;
          }
          auto endpoints = detail::reachable_endpoints(results, host);
          if (endpoints.empty()) {
            // A refused host is reported as invalid_argument, network failures as system_error.
            source.try_set_exception(std::make_exception_ptr(std::invalid_argument(
                "the link reaches this machine only: " + host + " does not resolve to a loopback address")));
            return;
          }
          // Tries the endpoints in order until one accepts.
          boost::asio::async_connect(
              socket->socket, endpoints,
              [socket, host, port, source](const boost::system::error_code& connect_error,
                                           const tcp::endpoint&) mutable {
                if (connect_error) {
                  source.try_set_exception(connect_failure(connect_error, host, port));
                } else {
                  source.try_set_result();
                }
              });
        });
  });
  return source.task();
}

std::shared_ptr<SocketReader> LinkTcpClient::make_reader() const {
  // The reader shares the socket, but destroying the client still closes it.
  return std::make_shared<SocketReader>(socket_);
}

void LinkTcpClient::close() {
  // Returns before the socket is closed. The flag is set first on the strand, so later steps see
  // it; cancelling and closing then make a pending resolve or connect finish with an error. A
  // repeated close, as from the destructor, does no harm.
  boost::asio::post(socket_->strand, [socket = socket_] {
    socket->closed = true;
    socket->resolver.cancel();
    boost::system::error_code ignored;
    socket->socket.close(ignored);
  });
}

}  // namespace varrowick::livelink
