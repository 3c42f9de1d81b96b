// The item-list fetch through RemoteDataService (HTTP client on a worker, JSON into records, resumed on the
// main loop) against the bare road: one curl handle downloading the same answer and nlohmann parsing it,
// both from one loopback server in the same run. Prints the ratio per record count at the end.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "bench/support/median_reporter.h"
#include "core/data/record_json.h"
#include "core/data/remote_data_service.h"
#include "core/data/server_protocol.h"
#include "platform/tasks/main_loop.h"

namespace {

namespace protocol = varrowick::server_protocol;

std::string AnswerWith(int count) {
  auto records = std::make_shared<varrowick::ItemList>();
  for (int i = 0; i < count; ++i) {
    auto record = std::make_shared<varrowick::ItemRecord>();
    record->ReferenceId = 100000 + i;
    record->Id = i;
    record->Title = "Stock item " + std::to_string(i);
    record->AuxNumber = i % 17;
    record->Details = "Shelf " + std::to_string(i % 40) + ", box of 12, blue, 40 mm";
    record->Quantity = i % 50 + 0.5;
    record->ModifiedAt = "2024-05-01 10:00:00";
    record->Barcode = std::to_string(4006381000000LL + i);
    records->push_back(record);
  }
  return ToJsonText(varrowick::SmallRecord1{"ok", records, 0, std::nullopt});
}

// One loopback server for the whole run. The first path segment names the record count, so the service
// reaches it through its fixed paths below a root of http://127.0.0.1:<port>/<count>.
class BenchServer {
 public:
  BenchServer() {
    for (int count : {10'000, 100'000}) {
      answers_[count] = AnswerWith(count);
    }
    auto serve = [this](const httplib::Request& request, httplib::Response& response) {
      const std::string& body = answers_.at(std::stoi(request.path.substr(1)));
      response.set_content_provider(
          body.size(), "application/json", [&body](size_t offset, size_t length, httplib::DataSink& sink) {
            sink.write(body.data() + offset, std::min(length, body.size() - offset));
            return true;
          });
    };
    server_.Post(".*", serve);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~BenchServer() {
    server_.stop();
    thread_.join();
  }
  std::string Root(int64_t count) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::to_string(count);
  }

 private:
  std::map<int, std::string> answers_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

BenchServer& Server() {
  static BenchServer server;
  return server;
}

size_t Collect(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

void BM_BareCurlAndParse(benchmark::State& state) {
  std::string url = Server().Root(state.range(0)) + protocol::ItemBaseSuffix + protocol::FetchPath;
  const std::string request = R"({"RequestValue":""})";
  for (auto _ : state) {
    CURL* handle = curl_easy_init();
    std::string body;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json; charset=utf-8");
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(handle) != CURLE_OK) {
      state.SkipWithError("download failed");
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(handle);
    auto json = nlohmann::json::parse(body);
    benchmark::DoNotOptimize(json["Items"].size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareCurlAndParse)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RemoteDataServiceFetch(benchmark::State& state) {
  ::setenv(protocol::ServerUrlVariable, Server().Root(state.range(0)).c_str(), 1);
  platform::tasks::MainLoop loop;
  varrowick::RemoteDataService service;
  for (auto _ : state) {
    auto records = loop.run_until_complete(service.FetchItemsAsync());
    if (records->size() != static_cast<size_t>(state.range(0))) {
      state.SkipWithError("wrong record count");
    }
    benchmark::DoNotOptimize(records->data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemoteDataServiceFetch)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  ::setenv("NO_PROXY", "127.0.0.1,localhost,::1", 1);
  auto config = std::filesystem::temp_directory_path() / ("varrowick-bench-" + std::to_string(::getpid()));
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  curl_global_init(CURL_GLOBAL_DEFAULT);
  varrowick::bench::initialize_interleaved(argc, argv, 7);
  varrowick::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* count : {"10000", "100000"}) {
    auto bare = reporter.real_times.find(std::string("BM_BareCurlAndParse/") + count + "/real_time");
    auto ours = reporter.real_times.find(std::string("BM_RemoteDataServiceFetch/") + count + "/real_time");
    if (bare != reporter.real_times.end() && ours != reporter.real_times.end()) {
      std::printf("fetch of %s records (medians): service %.2f ms, bare %.2f ms, ratio %.2f (goal <= 1.5)\n",
                  count, ours->second, bare->second, ours->second / bare->second);
    }
  }
  benchmark::Shutdown();
  std::filesystem::remove_all(config);
  return 0;
}
