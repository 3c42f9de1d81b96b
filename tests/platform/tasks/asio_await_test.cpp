/*
 * Awaits Boost.Asio operations from coroutines and checks what comes back. Sockets and timers run
 * on worker_pool(), async_call turns each completion handler into something to co_await, and the
 * completion's values arrive as a tuple. The test's thread drives the main loop until the task is
 * done, and the TCP test also checks that the coroutine resumes on that thread. All traffic stays
 * on loopback.
 */
#include "platform/tasks/asio_await.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <thread>

#include "platform/tasks/main_loop.h"
#include "platform/tasks/main_loop_impl.h"

namespace platform::tasks {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;
using namespace std::chrono_literals;

class AsioAwaitTest : public ::testing::Test {
 protected:
  // Created before the test body runs, so a loop exists by the time a task is started.
  MainLoop loop_;
};

Task<std::string> connect_and_read(std::uint16_t port, std::thread::id main_thread) {
  tcp::socket socket(worker_pool());
  // Without type arguments only the error code comes back; with std::size_t, as in the receive
  // below, the byte count follows it.
  auto [connect_error] = co_await async_call<>([&](auto handler) {
    socket.async_connect(tcp::endpoint(asio::ip::address_v4::loopback(), port), std::move(handler));
  });
  EXPECT_FALSE(connect_error);
  EXPECT_EQ(std::this_thread::get_id(), main_thread);
  // The buffer lives in the coroutine's frame, so it stays valid while the receive is pending. For
  // "hello", n is 5, and only those bytes are returned.
  std::array<char, 16> buffer{};
  auto [read_error, n] = co_await async_call<std::size_t>(
      [&](auto handler) { socket.async_receive(asio::buffer(buffer), std::move(handler)); });
  EXPECT_FALSE(read_error);
  EXPECT_EQ(std::this_thread::get_id(), main_thread);
  co_return std::string(buffer.data(), n);
}

TEST_F(AsioAwaitTest, AwaitsTcpConnectAndReceiveOnLoopback) {
  asio::io_context server_io;
  // Port 0 lets the system pick a free port, which is read back below. The acceptor listens from
  // here on, so a connection made before the thread reaches accept is queued.
  tcp::acceptor acceptor(server_io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
  auto port = acceptor.local_endpoint().port();
  std::thread server([&] {
    tcp::socket peer = acceptor.accept();
    asio::write(peer, asio::buffer(std::string("hello")));
  });
  EXPECT_EQ(loop_.run_until_complete(connect_and_read(port, std::this_thread::get_id())), "hello");
  // The thread uses the acceptor and must be joined before both go away; destroying a joinable
  // std::thread ends the program.
  server.join();
}

TEST_F(AsioAwaitTest, ARefusedConnectionReportsItsErrorAtOnce) {
  std::uint16_t port;
  {
    asio::io_context io;
    tcp::acceptor probe(io, tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    port = probe.local_endpoint().port();
  }  // closed again: nothing listens there now
  // The port is a parameter and not a capture: parameters are copied into the coroutine's frame,
  // while the lambda object, and any captures with it, is gone after this statement.
  auto task = [](std::uint16_t p) -> Task<boost::system::error_code> {
    tcp::socket socket(worker_pool());
    auto [error] = co_await async_call<>([&](auto handler) {
      socket.async_connect(tcp::endpoint(asio::ip::address_v4::loopback(), p), std::move(handler));
    });
    co_return error;
  }(port);
  EXPECT_EQ(loop_.run_until_complete(task), asio::error::connection_refused);
}

TEST_F(AsioAwaitTest, AwaitsTimersAndDatagrams) {
  auto task = []() -> Task<std::string> {
    udp::socket receiver(worker_pool(), udp::endpoint(asio::ip::address_v4::loopback(), 0));
    udp::socket sender(worker_pool(), udp::endpoint(asio::ip::address_v4::loopback(), 0));
    asio::steady_timer timer(worker_pool(), 5ms);
    auto [timer_error] = co_await async_call<>([&](auto handler) { timer.async_wait(std::move(handler)); });
    EXPECT_FALSE(timer_error);
    // The receiver is already bound, so the datagram waits in its socket until the receive below
    // is started.
    sender.send_to(asio::buffer(std::string("frame")), receiver.local_endpoint());
    std::array<char, 32> buffer{};
    udp::endpoint from;
    auto [error, n] = co_await async_call<std::size_t>(
        [&](auto handler) { receiver.async_receive_from(asio::buffer(buffer), from, std::move(handler)); });
    EXPECT_FALSE(error);
    EXPECT_EQ(from, sender.local_endpoint());
    co_return std::string(buffer.data(), n);
  }();
  EXPECT_EQ(loop_.run_until_complete(task), "frame");
}

}  // namespace
}  // namespace platform::tasks
