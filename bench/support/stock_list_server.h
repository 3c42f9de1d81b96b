#pragma once
// A stock server on a loopback port for the benchmarks that fetch the item list: it answers every POST
// with a list of made-up records whose count is the first path segment, so the data service reaches a
// list of N records through its fixed paths below a root of http://127.0.0.1:<port>/<N>.

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/data/record_json.h"

namespace varrowick::bench {

// The server's answer: `count` records with every member set, as the service reads them.
inline std::string stock_list_answer(int count) {
  auto records = std::make_shared<ItemList>();
  records->reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto record = std::make_shared<ItemRecord>();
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
  return to_json_text(SmallRecord1{"ok", records, 0, std::nullopt});
}

class StockListServer {
 public:
  // Serves lists of each of `counts` records; the answers are made once, here.
  explicit StockListServer(const std::vector<int>& counts) {
    for (int count : counts) {
      answers_[count] = stock_list_answer(count);
    }
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
      int count = -1;
      std::from_chars(request.path.data() + 1, request.path.data() + request.path.size(), count);
      auto found = answers_.find(count);
      if (found == answers_.end()) {
        response.status = 404;
        return;
      }
      const std::string& body = found->second;
      response.set_content_provider(
          body.size(), "application/json", [&body](size_t offset, size_t length, httplib::DataSink& sink) {
            sink.write(body.data() + offset, std::min(length, body.size() - offset));
            return true;
          });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  StockListServer(const StockListServer&) = delete;
  StockListServer& operator=(const StockListServer&) = delete;
  ~StockListServer() {
    server_.stop();
    thread_.join();
  }

  // The root below which the service finds a list of `count` records.
  std::string root(long count) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + std::to_string(count);
  }

 private:
  std::map<int, std::string> answers_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace varrowick::bench
