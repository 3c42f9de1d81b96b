/*
 * Serves a markup file as frames, over TCP to the connected applications or as UDP datagrams to a
 * loopback port, and sends it again when the file changes. One thread runs the io_context and with
 * it the accepts, the stream writes and the file watch. send() builds the frame on the calling
 * thread and, for streams, posts it to the io thread, where each connection queues it. Datagrams
 * go out directly on the calling thread, under a mutex because the watch calls send() too.
 */
#include "tools/devhost/dev_host.h"

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tools/devhost/markup_frame.h"
#include "tools/devhost/spare_buffers.h"

namespace varrowick::devhost {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;
using Frame = std::shared_ptr<const livelink::FrameBytes>;

// Gives datagram receivers time to keep up between the datagrams of one frame.
constexpr std::chrono::microseconds kDatagramSpacing{100};

// The front of `queue` is the frame being written; the rest wait. Frames are shared, so several
// connections send from the same bytes.
struct Connection {
  explicit Connection(tcp::socket s) : socket(std::move(s)) {}
  tcp::socket socket;
  std::deque<Frame> queue;
  std::array<char, 256> discard{};
};

// When the file last changed, as far as a look at it tells.
struct FileStamp {
  std::filesystem::file_time_type time{};
  std::uintmax_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// Empty when the file is missing or cannot be looked at. The watch skips such a look, so a file
// that vanishes and returns with the same stamp is not sent again.
std::optional<FileStamp> stamp(const std::filesystem::path& file) {
  std::error_code error;
  FileStamp stamp{std::filesystem::last_write_time(file, error), 0};
  if (error) {
    return std::nullopt;
  }
  stamp.size = std::filesystem::file_size(file, error);
  return error ? std::nullopt : std::optional(stamp);
}

}  // namespace

struct DevHost::Impl {
  explicit Impl(DevHostOptions o) : options(std::move(o)) {}

  void Report(const std::string& line) const {
    if (options.report) {
      options.report(line);
    }
  }

  // Answers each connection with the identity byte and closes it. The write's handler holds
  // `peer`, which keeps the socket open until the byte is out.
  void accept_probe() {
    probe.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
      if (error) {
        return;
      }
      auto peer = std::make_shared<tcp::socket>(std::move(socket));
      asio::async_write(*peer, asio::buffer(&kIdentity, 1),
                        [peer](const boost::system::error_code&, std::size_t) {
                          boost::system::error_code ignored;
                          peer->shutdown(tcp::socket::shutdown_both, ignored);
                          peer->close(ignored);
                        });
      accept_probe();
    });
  }

  void accept_stream() {
    stream.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
      if (error) {
        return;
      }
      // A frame goes out whole at once: Nagle's wait for an acknowledgement would hold back its tail.
      boost::system::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      auto connection = std::make_shared<Connection>(std::move(socket));
      connections.push_back(connection);
      // The atomic copy lets other threads ask for the count without touching the list.
      connection_count = connections.size();
      Report("the application connected");
      discard(connection);
      accept_stream();
    });
  }

  // The application never sends; reading only tells when it goes.
  void discard(const std::shared_ptr<Connection>& connection) {
    connection->socket.async_read_some(
        asio::buffer(connection->discard),
        [this, connection](const boost::system::error_code& error, std::size_t) {
          if (error) {
            drop(connection);
          } else {
            discard(connection);
          }
        });
  }

  // A pending read and a pending write can both fail for one connection. The second call no longer
  // finds it, so the disconnection is reported once.
  void drop(const std::shared_ptr<Connection>& connection) {
    auto found = std::find(connections.begin(), connections.end(), connection);
    if (found == connections.end()) {
      return;
    }
    connections.erase(found);
    connection_count = connections.size();
    boost::system::error_code ignored;
    connection->socket.close(ignored);
    Report("the application disconnected");
  }

  void enqueue(const Frame& frame) {
    for (const auto& connection : connections) {
      connection->queue.push_back(frame);
      // Only a frame that finds the queue empty starts a write; a later one waits for write_next
      // to reach it. Two writes at once on a socket could mix their bytes.
      if (connection->queue.size() == 1) {
        write_next(connection);
      }
    }
  }

  void write_next(const std::shared_ptr<Connection>& connection) {
    // asio::buffer does not own the bytes: the frame must stay in the queue until the handler pops
    // it. Adding to a deque's end leaves this reference valid.
    const auto& frame = connection->queue.front();
    asio::async_write(connection->socket, asio::buffer(*frame),
                      [this, connection](const boost::system::error_code& error, std::size_t) {
                        if (error) {
                          drop(connection);
                          return;
                        }
                        connection->queue.pop_front();
                        if (!connection->queue.empty()) {
                          write_next(connection);
                        }
                      });
  }

  // Cuts the frame into pieces of datagram_size, the last one shorter: 50000 bytes at a size of
  // 16000 give 16000 three times and 2000, so 4. The mutex keeps the datagrams of two frames from
  // mixing.
  std::size_t send_datagrams(const livelink::FrameBytes& frame) {
    std::lock_guard lock(datagram_mutex);
    const udp::endpoint target(asio::ip::address_v4::loopback(), options.datagram_port);
    std::size_t sent = 0;
    for (std::size_t offset = 0; offset < frame.size(); offset += options.datagram_size) {
      if (offset > 0) {
        std::this_thread::sleep_for(kDatagramSpacing);
      }
      const auto size = std::min(options.datagram_size, frame.size() - offset);
      datagram.send_to(asio::buffer(frame.data() + offset, size), target);
      ++sent;
    }
    return sent;
  }

  void watch() {
    watch_timer.expires_after(options.watch_interval);
    watch_timer.async_wait([this](const boost::system::error_code& error) {
      if (error) {
        return;
      }
      auto current = stamp(options.file);
      if (current && current != last_stamp) {
        // Stored before sending, so a file that cannot be sent is reported once and not at each
        // interval until it changes again.
        last_stamp = current;
        // An exception leaving a handler would come out of io.run() and end the program, so it
        // becomes a report.
        try {
          Report("the file changed: " + owner->send());
        } catch (const std::exception& e) {
          Report(std::string("the file changed but cannot be sent: ") + e.what());
        }
      }
      watch();
    });
  }

  static constexpr std::uint8_t kIdentity = livelink::PeerIdentityByte;

  DevHostOptions options;
  DevHost* owner = nullptr;
  // The markup's and the frames' buffers, kept from one send to the next.
  std::shared_ptr<SpareBuffers> buffers = SpareBuffers::create();
  // Declared before the sockets and the timer, which must be destroyed while it still exists.
  asio::io_context io;
  tcp::acceptor probe{io};
  tcp::acceptor stream{io};
  asio::steady_timer watch_timer{io};
  std::mutex datagram_mutex;
  udp::socket datagram{io};
  // io thread only.
  std::vector<std::shared_ptr<Connection>> connections;
  std::optional<FileStamp> last_stamp;
  std::atomic<std::size_t> connection_count{0};
  std::uint16_t probe_port = 0;
  std::uint16_t stream_port = 0;
  std::thread thread;
};

namespace {

// Throws when the port cannot be bound, which ends the DevHost constructor before its thread
// starts.
void listen(tcp::acceptor& acceptor, const asio::ip::address& address, std::uint16_t port) {
  const tcp::endpoint endpoint(address, port);
  acceptor.open(endpoint.protocol());
  acceptor.set_option(tcp::acceptor::reuse_address(true));
  acceptor.bind(endpoint);
  acceptor.listen();
}

}  // namespace

// Parses the text only; a host name is not resolved.
bool is_ip_address(std::string_view address) {
  boost::system::error_code error;
  asio::ip::make_address(address, error);
  return !error;
}

DevHost::DevHost(DevHostOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {
  impl_->owner = this;
  if (impl_->options.datagrams) {
    impl_->datagram.open(udp::v4());
  } else {
    boost::system::error_code error;
    const auto address = asio::ip::make_address(impl_->options.listen_address, error);
    if (error) {
      throw std::invalid_argument("not an IP address: " + impl_->options.listen_address);
    }
    listen(impl_->probe, address, impl_->options.probe_port);
    listen(impl_->stream, address, impl_->options.stream_port);
    // Read back from the sockets because a requested port of 0 means one the system chose. In
    // datagram mode both stay 0.
    impl_->probe_port = impl_->probe.local_endpoint().port();
    impl_->stream_port = impl_->stream.local_endpoint().port();
    impl_->accept_probe();
    impl_->accept_stream();
  }
  impl_->last_stamp = stamp(impl_->options.file);
  // The timer set here gives io.run() work even without acceptors; without any it would return at
  // once.
  impl_->watch();
  impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

// Stops without waiting for queued frames. The join must come before impl_ goes, since the
// handlers use it.
DevHost::~DevHost() {
  impl_->io.stop();
  impl_->thread.join();
}

std::uint16_t DevHost::ProbePort() const {
  return impl_->probe_port;
}

std::uint16_t DevHost::stream_port() const {
  return impl_->stream_port;
}

std::size_t DevHost::connection_count() const {
  return impl_->connection_count.load();
}

// The markup buffer goes back to the pool once the frame is built, the frame's own buffer when its
// last copy goes; on failure both return before the exception goes on.
std::string DevHost::send() {
  auto& options = impl_->options;
  auto markup = impl_->buffers->take();
  auto bytes = impl_->buffers->take();
  try {
    markup_frame(*bytes, *markup, options.file, options.record_name, options.extra_text);
  } catch (...) {
    impl_->buffers->give_back(std::move(markup));
    impl_->buffers->give_back(std::move(bytes));
    throw;
  }
  impl_->buffers->give_back(std::move(markup));
  const Frame frame = impl_->buffers->share(std::move(bytes));
  const std::string what =
      options.file.filename().string() + " (" + std::to_string(frame->size()) + " bytes)";
  if (options.datagrams) {
    const auto count = impl_->send_datagrams(*frame);
    return what + " as " + std::to_string(count) + " datagrams to port " +
           std::to_string(options.datagram_port);
  }
  // The connection list belongs to the io thread. The count in the answer is therefore the one at
  // this moment, not the number of frames delivered.
  asio::post(impl_->io, [impl = impl_.get(), frame] { impl->enqueue(frame); });
  return what + " to " + std::to_string(connection_count()) + " connections";
}

}  // namespace varrowick::devhost
