/*
 * Runs an httplib server on its own thread that records each GET or POST before answering it, and
 * makes two kinds of unhelpful address from plain sockets: one that connects but stays silent and
 * one that refuses. Each of them calls bypass_proxies before a client can learn its URL. The
 * recorded requests are shared between the server's threads and the test, so they are touched only
 * under the mutex.
 */
#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace varrowick::testing {
namespace {

// The lambda takes unsigned char because tolower is undefined for negative char values.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string url_for(int port) {
  return "http://127.0.0.1:" + std::to_string(port);
}

// Keeps every request on loopback even where a proxy is configured for the machine. Set once, before
// the first request, so no HTTP worker reads the environment while it changes.
void bypass_proxies() {
  static std::once_flag once;
  std::call_once(once, [] { ::setenv("NO_PROXY", "127.0.0.1,localhost,::1", 1); });
}

// A bound, listening loopback socket on a port the system picks.
int listen_on_free_port(int& port) {
  // The zeroed sin_port makes bind choose a free port, which getsockname then reads back.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(fd, 16) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no loopback port for the test");
  }
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

bool RecordedRequest::has_header(const std::string& name) const {
  return headers.count(lower(name)) != 0;
}

// When a name was sent more than once, one of its values comes back.
std::string RecordedRequest::header(const std::string& name) const {
  auto found = headers.find(lower(name));
  return found != headers.end() ? found->second : std::string();
}

struct LoopbackServer::Impl {
  httplib::Server server;
  int port = 0;
  std::thread thread;
  mutable std::mutex mutex;
  std::vector<RecordedRequest> requests;
};

LoopbackServer::LoopbackServer(const Handler& handler) : impl_(std::make_unique<Impl>()) {
  bypass_proxies();
  // The handler is captured by copy, since the constructor's argument may be gone when a request
  // comes.
  auto serve = [this, handler](const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded{request.method, request.path, request.body, {}};
    for (const auto& [name, value] : request.headers) {
      recorded.headers.emplace(lower(name), value);
    }
    {
      // Recorded before the answer is made, so a client that has its answer finds its request in
      // requests(). The lock ends before the handler runs, so a handler may itself call
      // requests().
      std::lock_guard lock(impl_->mutex);
      impl_->requests.push_back(recorded);
    }
    Answer answer = handler ? handler(recorded) : Answer{};
    response.status = answer.status;
    if (!answer.chunked) {
      response.set_content(answer.body, answer.content_type.c_str());
      return;
    }
    // The provider owns a copy of the body because `answer` ends with this call. A body of 10000
    // bytes goes out as 4096, 4096 and 1808, then done() at offset 10000.
    response.set_chunked_content_provider(
        answer.content_type, [body = answer.body](size_t offset, httplib::DataSink& sink) {
          constexpr size_t kPiece = 4096;
          if (offset < body.size()) {
            sink.write(body.data() + offset, std::min(kPiece, body.size() - offset));
          } else {
            sink.done();
          }
          return true;
        });
  };
  impl_->server.Get(".*", serve);
  impl_->server.Post(".*", serve);
  impl_->port = impl_->server.bind_to_any_port("127.0.0.1");
  if (impl_->port <= 0) {
    throw std::runtime_error("the test server found no loopback port");
  }
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // stop() only reaches a server that is running.
  while (!impl_->server.is_running()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LoopbackServer::~LoopbackServer() {
  // stop() makes listen_after_bind return; the thread must be joined before impl_ goes, as it uses
  // the server inside.
  impl_->server.stop();
  impl_->thread.join();
}

std::string LoopbackServer::base_url() const {
  return url_for(impl_->port);
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

// The system completes connections into the backlog without accept being called, so a client
// connects and then waits.
SilentListener::SilentListener() {
  bypass_proxies();
  fd_ = listen_on_free_port(port_);
}

SilentListener::~SilentListener() {
  ::close(fd_);
}

std::string SilentListener::base_url() const {
  return url_for(port_);
}

std::string refusing_base_url() {
  bypass_proxies();
  int port = 0;
  ::close(listen_on_free_port(port));
  return url_for(port);
}

}  // namespace varrowick::testing
