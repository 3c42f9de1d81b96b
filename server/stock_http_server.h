#pragma once
// The stock server's HTTP side: the three operations as POST requests at the application's paths, on a
// loopback address only, with bounded request size and time. Failures of the HTTP layer itself (an
// oversize body, an unknown path) get a refusal body too.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "server/stock_service.h"

namespace varrowick::server {

struct HttpLimits {
  std::size_t max_body_bytes = 1024 * 1024;
  std::chrono::seconds read_timeout{5};
  std::chrono::seconds write_timeout{5};
  std::chrono::seconds keep_alive_timeout{5};
};

// Fails (std::invalid_argument) unless `host` is one the server listens on: 127.0.0.1, ::1 or localhost.
void require_loopback_host(std::string_view host);

class StockHttpServer {
 public:
  explicit StockHttpServer(StockService& service, HttpLimits limits = {});
  ~StockHttpServer();
  StockHttpServer(const StockHttpServer&) = delete;
  StockHttpServer& operator=(const StockHttpServer&) = delete;

  // Binds `host`, which must pass require_loopback_host; port 0 picks a free port. Gives the port; fails
  // (std::runtime_error) when it cannot be bound.
  int bind(const std::string& host, int port);
  // Serves on the bound address until stop().
  void run();
  // From any thread; run() returns soon after.
  void stop();

  // http://127.0.0.1:5080, http://[::1]:5080
  static std::string url(std::string_view host, int port);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace varrowick::server
