// The stock server's item list under load: 8 clients on loopback, each with a kept-alive connection,
// asking for a list of 1000 items, against a bare cpp-httplib handler that answers the same bytes, in the
// same run. Prints the throughput ratio at the end.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "bench/support/median_reporter.h"
#include "core/data/server_protocol.h"
#include "server/credentials.h"
#include "server/stock_http_server.h"
#include "server/stock_service.h"
#include "server/stock_store.h"

namespace {

namespace protocol = varrowick::server_protocol;
using namespace varrowick::server;

// Measures what the stock server's own work adds to the cost of a plain HTTP answer. One shared
// Servers object holds both servers, each on its own thread and port; its constructor fills the
// database, signs in and keeps one list answer for the bare server to repeat. Both benchmarks go
// through list_requests and differ only in the port, so the client's share of the work is the
// same. main builds the servers before the timed runs, then looks up both medians by run name.
constexpr int kItems = 1000;
constexpr int kClients = 8;
const std::string kListPath = std::string(protocol::kItemBaseSuffix) + protocol::kFetchPath;

// The remainders vary the fields from item to item: item 50 gets AuxNumber 16, shelf 10, quantity
// 0.5, aisle 5 and barcode 4006381000050.
varrowick::ItemList bench_items() {
  varrowick::ItemList items;
  for (int i = 1; i <= kItems; ++i) {
    auto item = std::make_shared<varrowick::ItemRecord>();
    item->Id = i;
    item->ReferenceId = 100000 + i;
    item->Title = "Stock item " + std::to_string(i);
    item->AuxNumber = i % 17;
    item->Details = "Shelf " + std::to_string(i % 40) + ", box of 12, blue, 40 mm";
    item->Quantity = i % 50 + 0.5;
    item->ModifiedAt = "2024-05-01 10:00:00";
    item->AuxText = "Aisle " + std::to_string(i % 9);
    item->Barcode = std::to_string(4006381000000LL + i);
    items.push_back(item);
  }
  return items;
}

// The stock server on a database of 1000 items, signed in once, and the bare server answering the bytes
// of its list.
class Servers {
 public:
  // Members are initialised in the order they are declared, and each of store_, service_ and
  // stock_ takes the one before it. The comma expression creates the folder before store_ gets a
  // path inside it; the process id keeps simultaneous runs apart.
  Servers()
      : folder_(std::filesystem::temp_directory_path() /
                ("varrowick-server-bench-" + std::to_string(::getpid()))),
        store_((std::filesystem::create_directories(folder_), folder_ / "stock.db")),
        service_(store_),
        stock_(service_) {
    store_.add_items(bench_items());
    store_.put_user("bench", "Bench", "stock-taker", hash_password("bench"));
    stock_port_ = stock_.bind("127.0.0.1", 0);
    stock_thread_ = std::thread([this] { stock_.run(); });

    httplib::Client client("127.0.0.1", stock_port_);
    nlohmann::json sign_in{{protocol::kPasswordParameter, "bench"}, {protocol::kUserNameParameter, "bench"}};
    auto signed_in = client.Post(std::string(protocol::kSignInBaseSuffix) + protocol::kSignInPath,
                                 sign_in.dump(), protocol::kMediaType);
    // The value from the sign-in reply goes back under the same name; all clients share this one
    // text.
    request_ = nlohmann::json{{protocol::kRequestValueParameter,
                               nlohmann::json::parse(signed_in->body)[protocol::kRequestValueParameter]}}
                   .dump();
    // Fetched before the bare server starts, then only read, so its handler threads need no lock.
    answer_ = client.Post(kListPath, request_, protocol::kMediaType)->body;

    bare_.set_tcp_nodelay(true);  // as the stock server does
    bare_.Post(kListPath, [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(answer_, protocol::kMediaType);
    });
    bare_port_ = bare_.bind_to_any_port("127.0.0.1");
    bare_thread_ = std::thread([this] { bare_.listen_after_bind(); });
    // stop() acts only on a running server, so an earlier one could leave the destructor's join
    // waiting.
    while (!bare_.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~Servers() {
    stock_.stop();
    bare_.stop();
    // Both threads must end before the members they use are destroyed.
    stock_thread_.join();
    bare_thread_.join();
    std::filesystem::remove_all(folder_);
  }

  int stock_port() const { return stock_port_; }
  int bare_port() const { return bare_port_; }
  const std::string& request() const { return request_; }
  std::size_t answer_size() const { return answer_.size(); }

 private:
  std::filesystem::path folder_;
  StockStore store_;
  StockService service_;
  StockHttpServer stock_;
  int stock_port_ = 0;
  std::thread stock_thread_;
  std::string request_;
  std::string answer_;
  httplib::Server bare_;
  int bare_port_ = 0;
  std::thread bare_thread_;
};

Servers& servers() {
  static Servers instance;
  return instance;
}

void list_requests(benchmark::State& state, int port) {
  httplib::Client client("127.0.0.1", port);  // this benchmark thread's own connection
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);  // as the application's HTTP client does
  for (auto _ : state) {
    auto answer = client.Post(kListPath, servers().request(), protocol::kMediaType);
    // Compares the length, not the bytes.
    if (!answer || answer->status != 200 || answer->body.size() != servers().answer_size()) {
      state.SkipWithError("a list request failed");
      break;
    }
  }
  // An item here is one whole request, so items_per_second counts lists.
  state.SetItemsProcessed(state.iterations());
}

void bm_bare_handler_list(benchmark::State& state) {
  list_requests(state, servers().bare_port());
}
// The work happens on server threads, so the rate is taken from elapsed time. These settings also
// shape the run name that main looks up.
BENCHMARK(bm_bare_handler_list)->Threads(kClients)->UseRealTime()->MinTime(1.0);

void bm_stock_server_list(benchmark::State& state) {
  list_requests(state, servers().stock_port());
}
BENCHMARK(bm_stock_server_list)->Threads(kClients)->UseRealTime()->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("NO_PROXY", "127.0.0.1,localhost,::1", 1);
  servers();
  varrowick::bench::initialize_interleaved(argc, argv, 5);
  varrowick::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Gives, for example, "bm_bare_handler_list/min_time:1.000/real_time/threads:8".
  const std::string run = "/min_time:1.000/real_time/threads:" + std::to_string(kClients);
  auto bare = reporter.throughputs.find("bm_bare_handler_list" + run);
  auto ours = reporter.throughputs.find("bm_stock_server_list" + run);
  // A command-line filter can leave out either run; then no ratio is printed.
  if (bare != reporter.throughputs.end() && ours != reporter.throughputs.end()) {
    std::printf(
        "list of %d items, %d clients (medians): stock server %.0f/s, bare handler %.0f/s, ratio %.2f "
        "(goal >= 0.7)\n",
        kItems, kClients, ours->second, bare->second, ours->second / bare->second);
  }
  benchmark::Shutdown();
  return 0;
}
