#pragma once
// The shared barcode photographs and what the decoder reads from each (expected.tsv beside them).

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "platform/scanner/scanner_page.h"

namespace tests::scanner {

struct Photograph {
  std::filesystem::path path;
  // What zxing-cpp reads with try-harder on and rotation off; empty when it reads nothing.
  std::string decoded;
};

std::filesystem::path barcodes_folder();
// Every row of expected.tsv, in its order.
std::vector<Photograph> photographs();
// The options the decoded column was made with: try harder on, rotation off; no delay between frames.
std::shared_ptr<platform::scanner::ScanningOptions> photograph_options();

// The first photograph that decodes, and the first that does not.
Photograph readable_photograph();
Photograph unreadable_photograph();

// Records what a scanner page delivers, with the number of frames analysed before each result (the
// index of the frame it came from).
class ResultRecorder {
 public:
  struct Delivery {
    std::uint64_t frame = 0;
    std::string text;
  };

  explicit ResultRecorder(platform::scanner::ScannerPage& page);

  std::vector<Delivery> deliveries() const;
  std::vector<std::string> texts() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Delivery> deliveries_;
  platform::ui::ScopedSubscription<platform::scanner::ScanResult> subscription_;
};

}  // namespace tests::scanner
