/*
 * Loopback servers that let a test play the far end of a connection. A listener owns an acceptor
 * and a thread running its io_context, and hands accepted sockets to a callback on that thread.
 * One kind answers there by a fixed choice; the other stores sockets under a mutex for the test's
 * own thread to wait for, write to or close. Destruction joins the thread before the callback's
 * state goes.
 */
#include "tests/livelink/support/loopback_host.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <functional>
#include <thread>

#include "livelink/sockets/wire_constants.h"

namespace varrowick::livelink::testing {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// An acceptor with its own thread, which hands every accepted connection to `on_accept`. Its owner
// stops it before the objects that `on_accept` uses go, and keeps it until its sockets are gone.
class Listener {
 public:
  // With port 0 the system picks a free port, so the real number is read back from the bound
  // acceptor. Keeping it lets port() leave alone the acceptor that the thread uses.
  explicit Listener(const tcp::endpoint& endpoint)
      : acceptor_(io_, endpoint), port_(acceptor_.local_endpoint().port()) {}
  ~Listener() { stop(); }

  std::uint16_t port() const { return port_; }

  void Start(std::function<void(tcp::socket)> on_accept) {
    on_accept_ = std::move(on_accept);
    // The first accept is queued before the thread starts, because run() returns at once when it
    // has no work.
    accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  void stop() {
    // This makes run() return even with an accept pending. A second call, from the destructor,
    // finds the thread no longer joinable.
    io_.stop();
    if (thread_.joinable()) {
      thread_.join();
    }
  }

 private:
  void accept() {
    acceptor_.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
      if (!error) {
        on_accept_(std::move(socket));
        accept();
      }
    });
  }

  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::uint16_t port_;
  std::function<void(tcp::socket)> on_accept_;
  std::thread thread_;
};

}  // namespace

struct ProbeListener::Impl {
  Impl(ProbeAnswer a, const std::string& address, std::uint16_t port)
      : listener(tcp::endpoint(asio::ip::make_address(address), port)), answer(a) {}
  ~Impl() { listener.stop(); }

  void answer_peer(const std::shared_ptr<tcp::socket>& peer) {
    static const std::vector<std::uint8_t> kIdentity{PeerIdentityByte};
    static const std::vector<std::uint8_t> kIdentityAndMore{PeerIdentityByte, 0x01, 0x02, 0x03};
    // The cast wraps 255 to 0, so the result differs from the identity byte whatever its value.
    static const std::vector<std::uint8_t> kWrong{static_cast<std::uint8_t>(PeerIdentityByte + 1)};
    const std::vector<std::uint8_t>* bytes = nullptr;
    switch (answer) {
      case ProbeAnswer::Identity:
        bytes = &kIdentity;
        break;
      case ProbeAnswer::IdentityAndMore:
        bytes = &kIdentityAndMore;
        break;
      case ProbeAnswer::WrongByte:
        bytes = &kWrong;
        break;
      case ProbeAnswer::CloseSilently:
        peer->close();
        return;
      case ProbeAnswer::Reset: {
        // Lingering for no time makes the close a reset rather than an orderly end.
        boost::system::error_code ignored;
        peer->set_option(tcp::socket::linger(true, 0), ignored);
        peer->close(ignored);
        return;
      }
      case ProbeAnswer::StaySilent:
        // The stored pointer keeps the connection open; without it the socket would close on
        // return.
        silent.push_back(peer);
        return;
    }
    // The buffer must outlive the asynchronous write, hence the static vectors, and the captured
    // pointer keeps the socket until the write ends.
    asio::async_write(*peer, asio::buffer(*bytes), [peer](const boost::system::error_code&, std::size_t) {
      boost::system::error_code ignored;
      peer->shutdown(tcp::socket::shutdown_send, ignored);
    });
  }

  // Declared before the sockets and so destroyed after them, as they need its io_context.
  Listener listener;
  ProbeAnswer answer;
  std::atomic<int> connections{0};
  std::vector<std::shared_ptr<tcp::socket>> silent;
};

ProbeListener::ProbeListener(ProbeAnswer answer, const std::string& address, std::uint16_t port)
    : impl_(std::make_unique<Impl>(answer, address, port)) {
  impl_->listener.Start([impl = impl_.get()](tcp::socket socket) {
    // Counted before the answer goes out, so a test that has read the answer finds its connection
    // counted.
    ++impl->connections;
    impl->answer_peer(std::make_shared<tcp::socket>(std::move(socket)));
  });
}

ProbeListener::~ProbeListener() = default;

std::uint16_t ProbeListener::port() const {
  return impl_->listener.port();
}

int ProbeListener::connections() const {
  return impl_->connections.load();
}

struct StreamListener::Impl {
  Impl() : listener(tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {}
  ~Impl() { listener.stop(); }

  std::shared_ptr<tcp::socket> newest() {
    std::lock_guard lock(mutex);
    return sockets.empty() ? nullptr : sockets.back();
  }

  Listener listener;
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::shared_ptr<tcp::socket>> sockets;
  std::vector<Clock::time_point> times;
};

StreamListener::StreamListener() : impl_(std::make_unique<Impl>()) {
  impl_->listener.Start([impl = impl_.get()](tcp::socket socket) {
    {
      std::lock_guard lock(impl->mutex);
      impl->sockets.push_back(std::make_shared<tcp::socket>(std::move(socket)));
      impl->times.push_back(Clock::now());
    }
    impl->changed.notify_all();
  });
}

StreamListener::~StreamListener() = default;

std::uint16_t StreamListener::port() const {
  return impl_->listener.port();
}

bool StreamListener::wait_for_connections(std::size_t count, std::chrono::milliseconds limit) {
  std::unique_lock lock(impl_->mutex);
  // The comparison is strict: a count of 0 waits for the first connection, 1 for the second.
  return impl_->changed.wait_for(lock, limit, [&] { return impl_->sockets.size() > count; });
}

std::vector<StreamListener::Clock::time_point> StreamListener::accept_times() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->times;
}

void StreamListener::send(const FrameBytes& bytes) {
  // Needs a connection accepted earlier, since newest() is null without one. The write blocks
  // until all bytes are handed over and throws on failure.
  asio::write(*impl_->newest(), asio::buffer(bytes));
}

void StreamListener::close_newest() {
  boost::system::error_code ignored;
  auto socket = impl_->newest();
  socket->shutdown(tcp::socket::shutdown_both, ignored);
  socket->close(ignored);
}

std::uint16_t refusing_port() {
  asio::io_context io;
  // The acceptor is closed on return, which leaves the port it was given without this listener.
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  return acceptor.local_endpoint().port();
}

}  // namespace varrowick::livelink::testing
