// varrowick-stock-server: the demo stock server the application signs in to, lists items from and submits
// counts to. See --help.

#include <pthread.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/demo_data.h"
#include "server/server_options.h"
#include "server/stock_http_server.h"
#include "server/stock_service.h"
#include "server/stock_store.h"

namespace {

using namespace varrowick::server;

constexpr int kUsageFault = 2;

int serve(const ServerOptions& options) {
  // The database holds password hashes and session digests: only this user may read what the server makes.
  ::umask(077);
  if (options.database.has_parent_path()) {
    std::filesystem::create_directories(options.database.parent_path());
  }
  StockStore store(options.database);
  seed_demo_data(store, options.demo_password);
  StockService service(store);
  StockHttpServer http(service);
  int port = http.bind(options.host, options.port);

  // SIGINT and SIGTERM stop the server through one waiting thread; every thread started later inherits the
  // mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  std::thread waiter([&] {
    int signal = 0;
    sigwait(&stop_signals, &signal);
    http.stop();
  });

  std::cerr << "varrowick-stock-server: database " << options.database.string() << std::endl;
  std::cout << "Listening on " << StockHttpServer::url(options.host, port) << std::endl;
  http.run();
  pthread_kill(waiter.native_handle(), SIGTERM);  // when run() ended on its own; a no-op otherwise
  waiter.join();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  ServerOptions options;
  try {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    options = parse_command_line(arguments);
  } catch (const std::invalid_argument& e) {
    std::cerr << "varrowick-stock-server: " << e.what() << "\nTry --help.\n";
    return kUsageFault;
  }
  if (options.help) {
    std::cout << usage_text();
    return 0;
  }
  try {
    return serve(options);
  } catch (const std::invalid_argument& e) {
    std::cerr << "varrowick-stock-server: " << e.what() << "\n";
    return kUsageFault;
  } catch (const std::exception& e) {
    std::cerr << "varrowick-stock-server: " << e.what() << "\n";
    return 1;
  }
}
