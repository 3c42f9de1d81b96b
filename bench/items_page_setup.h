#pragma once
// What the item page benchmarks share: the application with its resources (the pages look colours and
// sizes up there) made without starting the live link or touching the user's settings, and stock
// records with varied titles.

#include <unistd.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app.h"
#include "core/data/item_record.h"
#include "livelink/start/page_attached_property.h"

namespace varrowick::bench {

inline const char* const kProducts[] = {"Hex bolt M6",   "Wing nut",     "Flat WASHER 8mm", "Carriage bolt",
                                        "Wood screw",    "Cable tie",    "Hinge",           "Door handle",
                                        "Spring washer", "Rivet",        "Anchor plug",     "Pipe clamp",
                                        "Eye bolt",      "Threaded rod", "Lock nut",        "Shelf bracket"};

// `count` records numbered from `first`: records numbered apart have different titles, details and
// quantities.
inline ItemListPtr make_records(std::int64_t count, std::int64_t first = 0) {
  auto records = std::make_shared<ItemList>();
  records->reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = first; i < first + count; ++i) {
    auto record = std::make_shared<ItemRecord>();
    record->Id = static_cast<std::int32_t>(i);
    record->Title = std::string(kProducts[i % 16]) + " #" + std::to_string(i);
    record->Details = "Shelf " + std::to_string(i % 97);
    record->Quantity = static_cast<double>(i % 40);
    records->push_back(std::move(record));
  }
  return records;
}

// The application of the benchmark process, made once, with its settings in a folder of its own that
// goes with it.
class BenchApp {
 public:
  static App& get() {
    static BenchApp instance;
    return *instance.app_;
  }
  ~BenchApp() {
    app_.reset();
    std::filesystem::remove_all(folder_);
  }

 private:
  BenchApp()
      : folder_(std::filesystem::temp_directory_path() / ("varrowick-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_);
    ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    livelink::PageAttachedProperty::start_link_ = [] { return std::shared_ptr<livelink::PeerLinkService>(); };
    app_ = std::make_shared<App>();
  }

  std::filesystem::path folder_;
  std::shared_ptr<App> app_;
};

}  // namespace varrowick::bench
