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
  explicit Listener(const tcp::endpoint& endpoint)
      : acceptor_(io_, endpoint), port_(acceptor_.local_endpoint().port()) {}
  ~Listener() { Stop(); }

  std::uint16_t Port() const { return port_; }

  void Start(std::function<void(tcp::socket)> on_accept) {
    on_accept_ = std::move(on_accept);
    Accept();
    thread_ = std::thread([this] { io_.run(); });
  }
  void Stop() {
    io_.stop();
    if (thread_.joinable()) {
      thread_.join();
    }
  }

 private:
  void Accept() {
    acceptor_.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
      if (!error) {
        on_accept_(std::move(socket));
        Accept();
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
  ~Impl() { listener.Stop(); }

  void Answer(const std::shared_ptr<tcp::socket>& peer) {
    static const std::vector<std::uint8_t> identity{PeerIdentityByte};
    static const std::vector<std::uint8_t> identity_and_more{PeerIdentityByte, 0x01, 0x02, 0x03};
    static const std::vector<std::uint8_t> wrong{static_cast<std::uint8_t>(PeerIdentityByte + 1)};
    const std::vector<std::uint8_t>* bytes = nullptr;
    switch (answer) {
      case ProbeAnswer::Identity:
        bytes = &identity;
        break;
      case ProbeAnswer::IdentityAndMore:
        bytes = &identity_and_more;
        break;
      case ProbeAnswer::WrongByte:
        bytes = &wrong;
        break;
      case ProbeAnswer::CloseSilently:
        peer->close();
        return;
      case ProbeAnswer::StaySilent:
        silent.push_back(peer);
        return;
    }
    asio::async_write(*peer, asio::buffer(*bytes), [peer](const boost::system::error_code&, std::size_t) {
      boost::system::error_code ignored;
      peer->shutdown(tcp::socket::shutdown_send, ignored);
    });
  }

  Listener listener;
  ProbeAnswer answer;
  std::atomic<int> connections{0};
  std::vector<std::shared_ptr<tcp::socket>> silent;
};

ProbeListener::ProbeListener(ProbeAnswer answer, const std::string& address, std::uint16_t port)
    : impl_(std::make_unique<Impl>(answer, address, port)) {
  impl_->listener.Start([impl = impl_.get()](tcp::socket socket) {
    ++impl->connections;
    impl->Answer(std::make_shared<tcp::socket>(std::move(socket)));
  });
}

ProbeListener::~ProbeListener() = default;

std::uint16_t ProbeListener::Port() const {
  return impl_->listener.Port();
}

int ProbeListener::Connections() const {
  return impl_->connections.load();
}

struct StreamListener::Impl {
  Impl() : listener(tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {}
  ~Impl() { listener.Stop(); }

  std::shared_ptr<tcp::socket> Newest() {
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

std::uint16_t StreamListener::Port() const {
  return impl_->listener.Port();
}

bool StreamListener::WaitForConnections(std::size_t count, std::chrono::milliseconds limit) {
  std::unique_lock lock(impl_->mutex);
  return impl_->changed.wait_for(lock, limit, [&] { return impl_->sockets.size() > count; });
}

std::vector<StreamListener::Clock::time_point> StreamListener::AcceptTimes() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->times;
}

void StreamListener::Send(const FrameBytes& bytes) {
  asio::write(*impl_->Newest(), asio::buffer(bytes));
}

void StreamListener::CloseNewest() {
  boost::system::error_code ignored;
  auto socket = impl_->Newest();
  socket->shutdown(tcp::socket::shutdown_both, ignored);
  socket->close(ignored);
}

std::uint16_t RefusingPort() {
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  return acceptor.local_endpoint().port();
}

}  // namespace varrowick::livelink::testing
