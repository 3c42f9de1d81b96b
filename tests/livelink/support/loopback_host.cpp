#include "tests/livelink/support/loopback_host.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <thread>

#include "livelink/sockets/wire_constants.h"

namespace varrowick::livelink::testing {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// An io_context with its own thread. Its owner stops it before the objects that its handlers use go.
struct Runner {
  void Start() {
    thread = std::thread([this] { io.run(); });
  }
  void Stop() {
    io.stop();
    if (thread.joinable()) {
      thread.join();
    }
  }
  ~Runner() { Stop(); }
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
  std::thread thread;
};

}  // namespace

struct ProbeListener::Impl {
  Impl(ProbeAnswer a, const std::string& address, std::uint16_t port)
      : answer(a),
        acceptor(runner.io, tcp::endpoint(asio::ip::make_address(address), port)),
        port(acceptor.local_endpoint().port()) {}
  ~Impl() { runner.Stop(); }

  void Accept() {
    acceptor.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
      if (error) {
        return;
      }
      ++connections;
      auto peer = std::make_shared<tcp::socket>(std::move(socket));
      Answer(peer);
      Accept();
    });
  }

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

  Runner runner;
  ProbeAnswer answer;
  tcp::acceptor acceptor;
  std::uint16_t port;
  std::atomic<int> connections{0};
  std::vector<std::shared_ptr<tcp::socket>> silent;
};

ProbeListener::ProbeListener(ProbeAnswer answer, const std::string& address, std::uint16_t port)
    : impl_(std::make_unique<Impl>(answer, address, port)) {
  impl_->Accept();
  impl_->runner.Start();
}

ProbeListener::~ProbeListener() = default;

std::uint16_t ProbeListener::Port() const {
  return impl_->port;
}

int ProbeListener::Connections() const {
  return impl_->connections.load();
}

struct StreamListener::Impl {
  Impl()
      : acceptor(runner.io, tcp::endpoint(asio::ip::address_v4::loopback(), 0)),
        port(acceptor.local_endpoint().port()) {}
  ~Impl() { runner.Stop(); }

  void Accept() {
    acceptor.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
      if (error) {
        return;
      }
      {
        std::lock_guard lock(mutex);
        sockets.push_back(std::make_shared<tcp::socket>(std::move(socket)));
        times.push_back(Clock::now());
      }
      changed.notify_all();
      Accept();
    });
  }

  std::shared_ptr<tcp::socket> Newest() {
    std::lock_guard lock(mutex);
    return sockets.empty() ? nullptr : sockets.back();
  }

  Runner runner;
  tcp::acceptor acceptor;
  std::uint16_t port;
  mutable std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::shared_ptr<tcp::socket>> sockets;
  std::vector<Clock::time_point> times;
};

StreamListener::StreamListener() : impl_(std::make_unique<Impl>()) {
  impl_->Accept();
  impl_->runner.Start();
}

StreamListener::~StreamListener() = default;

std::uint16_t StreamListener::Port() const {
  return impl_->port;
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
