/*
 * Puts a StockService behind cpp-httplib: the constructor sets the limits and routes three POST
 * paths to service members, whose answers are moved into the response. HTTP-layer failures and
 * escaped exceptions are answered through StockService::refusal, so clients get the same JSON
 * shapes. The order is construct, bind(), run(); run() blocks its thread until stop() is called
 * from another, and the two meet through the flags in Impl. The service is held by reference and
 * must outlive the server.
 */
#include "server/stock_http_server.h"

#include <httplib.h>

#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include "core/data/server_protocol.h"

namespace varrowick::server {
namespace {

namespace protocol = server_protocol;

constexpr int kServerFault = 500;

// The address actually bound for each host the server accepts: never a name resolved elsewhere.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kLoopbackHosts{{
    {"127.0.0.1", "127.0.0.1"},
    {"localhost", "127.0.0.1"},
    {"::1", "::1"},
}};

// The address bound for `host`, or null when the server does not listen there.
const std::string_view* bound_address(std::string_view host) {
  for (const auto& [name, bound] : kLoopbackHosts) {
    if (host == name) {
      return &bound;
    }
  }
  return nullptr;
}

std::string refusal_message(const httplib::Request& request, int status, const HttpLimits& limits) {
  switch (status) {
    case 413:
      // Quotes the configured limit, so with the defaults the sender reads 1048576 bytes.
      return "The request body is too large: the server takes JSON bodies of at most " +
             std::to_string(limits.max_body_bytes) + " bytes.";
    case 404:
    case 405:
      return "No such operation: the server takes POST requests at " +
             std::string(protocol::kSignInBaseSuffix) + protocol::kSignInPath + ", " +
             protocol::kItemBaseSuffix + protocol::kFetchPath + " and " + protocol::kItemBaseSuffix +
             protocol::kSubmitPath + ".";
    default:
      return "The request was refused with HTTP status " + std::to_string(status) + " (" + request.method +
             " " + request.path + ").";
  }
}

void put_answer(httplib::Response& response, ServiceAnswer answer) {
  response.status = answer.status;
  response.body = std::move(answer.body);  // an item list is large: moved, not copied
  response.set_header("Content-Type", protocol::kMediaType);
}

}  // namespace

void require_loopback_host(std::string_view host) {
  if (bound_address(host) == nullptr) {
    throw std::invalid_argument("refusing to listen on " + std::string(host) +
                                ": the server listens on loopback only (127.0.0.1, ::1 or localhost)");
  }
}

struct StockHttpServer::Impl {
  httplib::Server server;
  // Not guarded by the mutex, so bind() must have returned before another thread calls run().
  bool bound = false;
  // cpp-httplib's stop() does nothing until its listen loop has begun: a stop that comes between
  // run() and that moment waits for it, and a stop before run() keeps run() from listening at all.
  std::mutex mutex;
  bool stopping = false;
  bool running = false;
  // Atomic because stop() polls it without holding the mutex, unlike `stopping` and `running`.
  std::atomic<bool> finished = false;
};

StockHttpServer::StockHttpServer(StockService& service, HttpLimits limits) : impl_(std::make_unique<Impl>()) {
  auto& server = impl_->server;
  server.set_payload_max_length(limits.max_body_bytes);
  server.set_read_timeout(limits.read_timeout);
  server.set_write_timeout(limits.write_timeout);
  server.set_keep_alive_timeout(limits.keep_alive_timeout.count());
  server.set_tcp_nodelay(true);  // answers go out whole, not held back for an acknowledgement

  using Operation = ServiceAnswer (StockService::*)(std::string_view);
  auto route = [&](const std::string& path, Operation operation) {
    // `operation` is captured by value because the parameter is gone by the time a request
    // arrives. The library calls handlers from its worker threads, so service members can run at
    // the same time.
    server.Post(path, [&service, operation](const httplib::Request& request, httplib::Response& response) {
      put_answer(response, (service.*operation)(request.body));
    });
  };
  route(std::string(protocol::kSignInBaseSuffix) + protocol::kSignInPath, &StockService::sign_in);
  route(std::string(protocol::kItemBaseSuffix) + protocol::kFetchPath, &StockService::list_items);
  route(std::string(protocol::kItemBaseSuffix) + protocol::kSubmitPath, &StockService::submit_items);

  // Answers the HTTP layer made without a body (an oversize body, no such path) get one.
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [limits](const httplib::Request& request, httplib::Response& response) {
        // cpp-httplib calls this handler for every status from 400 up, including the service's own
        // refusals. A 401 from sign_in already has its body and must pass through unchanged.
        if (!response.body.empty()) {
          return httplib::Server::HandlerResponse::Unhandled;
        }
        put_answer(response, StockService::refusal(request.path, response.status,
                                                   refusal_message(request, response.status, limits)));
        return httplib::Server::HandlerResponse::Handled;
      }));
  server.set_exception_handler(
      [](const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
        std::string what = "unknown failure";
        // An exception_ptr can be looked into only by rethrowing it. Whatever is not a
        // std::exception keeps the text "unknown failure".
        try {
          std::rethrow_exception(std::move(failure));
        } catch (const std::exception& e) {
          what = e.what();
        } catch (...) {
        }
        put_answer(response, StockService::refusal(request.path, kServerFault, "The server failed: " + what));
      });
}

StockHttpServer::~StockHttpServer() {
  // stop() does not wait for run() to return, so the owner must join the thread that is in run()
  // before destroying the server.
  stop();
}

int StockHttpServer::bind(const std::string& host, int port) {
  require_loopback_host(host);
  // Cannot be null here: require_loopback_host has just thrown for every host without an entry.
  const std::string_view* address = bound_address(host);
  if (port < 0 || port > 65535) {
    throw std::invalid_argument("port " + std::to_string(port) + " is not a TCP port");
  }
  std::string numeric(*address);
  int bound = port;
  // The two library calls report differently, one with a port or a negative number, the other with
  // a bool; both are folded into `bound`, where zero or less means failure.
  if (port == 0) {
    bound = impl_->server.bind_to_any_port(numeric);
  } else if (!impl_->server.bind_to_port(numeric, port)) {
    bound = -1;
  }
  if (bound <= 0) {
    throw std::runtime_error("cannot listen on " + url(numeric, port) + ": the port is taken or not allowed");
  }
  impl_->bound = true;
  return bound;
}

void StockHttpServer::run() {
  if (!impl_->bound) {
    throw std::logic_error("the stock server runs only once bound");
  }
  {
    // Testing `stopping` and setting `running` under one lock leaves two outcomes: run() sees the
    // stop and returns, or stop() sees it running and waits for the listen loop.
    std::lock_guard lock(impl_->mutex);
    if (impl_->stopping) {
      return;
    }
    impl_->running = true;
  }
  impl_->server.listen_after_bind();
  // Set even when listening ends at once; otherwise a stop() that never saw is_running() become
  // true would wait forever.
  impl_->finished = true;
}

void StockHttpServer::stop() {
  {
    std::lock_guard lock(impl_->mutex);
    // Never cleared, so a stopped server cannot be run again. A second stop() after run() has
    // ended passes the wait through `finished`.
    impl_->stopping = true;
    if (!impl_->running) {
      return;
    }
  }
  while (!impl_->server.is_running() && !impl_->finished) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  impl_->server.stop();
}

std::string StockHttpServer::url(std::string_view host, int port) {
  // Built by appending: an optimised build warns about inserting one text in front of another.
  bool bracketed = host.find(':') != std::string_view::npos;
  // A colon in the host marks an IPv6 address, which needs brackets to keep its colons apart from
  // the port's. The host must therefore come without brackets or a port of its own.
  std::string url = "http://";
  url += bracketed ? "[" : "";
  url += host;
  url += bracketed ? "]:" : ":";
  url += std::to_string(port);
  return url;
}

}  // namespace varrowick::server
