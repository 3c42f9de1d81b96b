/*
 * Reads the table of barcode photographs into rows, picks sample rows from it, and records the
 * results a scanner page delivers. The table is read anew on each call of photographs(), which the
 * two sample functions reach through first_where. ResultRecorder fills its list from the page's
 * event and hands out copies under the same mutex.
 */
#include "tests/support/photographs.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tests::scanner {

std::filesystem::path barcodes_folder() {
  return std::filesystem::path(VARROWICK_TESTDATA_DIR) / "barcodes";
}

std::vector<Photograph> photographs() {
  std::ifstream table(barcodes_folder() / "expected.tsv");
  if (!table) {
    throw std::runtime_error("cannot read expected.tsv in " + barcodes_folder().string());
  }
  std::vector<Photograph> rows;
  std::string line;
  while (std::getline(table, line)) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    std::vector<std::string> columns;
    std::stringstream fields(line);
    std::string field;
    while (std::getline(fields, field, '\t')) {
      columns.push_back(field);
    }
    // getline yields no field after a trailing tab, so a row without decoded text has two columns;
    // resizing adds the empty third. The second column is not used.
    columns.resize(3);
    rows.push_back(Photograph{barcodes_folder() / columns[0], columns[2]});
  }
  return rows;
}

std::shared_ptr<platform::scanner::ScanningOptions> photograph_options() {
  auto options = std::make_shared<platform::scanner::ScanningOptions>();
  // The decoded column holds only for these two settings; change them and the table must be made
  // again.
  options->set_try_harder(true);
  options->set_auto_rotate(false);
  options->set_delay_between_frames(std::chrono::milliseconds(0));
  return options;
}

namespace {

Photograph first_where(bool readable) {
  auto rows = photographs();
  // With readable true this finds the first row whose decoded text is not empty, with false the
  // first empty one.
  auto found = std::find_if(rows.begin(), rows.end(),
                            [&](const Photograph& row) { return row.decoded.empty() != readable; });
  if (found == rows.end()) {
    throw std::runtime_error("expected.tsv has no such photograph");
  }
  return *found;
}

}  // namespace

Photograph readable_photograph() {
  return first_where(true);
}

Photograph unreadable_photograph() {
  return first_where(false);
}

// subscription_ is the last member, so it starts after the mutex and the list exist and ends
// before they go. The handler asks `page` for its frame count at each result, so the page must
// still be there.
ResultRecorder::ResultRecorder(platform::scanner::ScannerPage& page)
    : subscription_(page.scan_result,
                    [this, &page](platform::rtti::Object&, const platform::scanner::ScanResult& result) {
                      std::lock_guard lock(mutex_);
                      deliveries_.push_back(Delivery{page.analysed_frames(), result.text()});
                    }) {}

std::vector<ResultRecorder::Delivery> ResultRecorder::deliveries() const {
  std::lock_guard lock(mutex_);
  return deliveries_;
}

std::vector<std::string> ResultRecorder::texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const auto& delivery : deliveries_) {
    texts.push_back(delivery.text);
  }
  return texts;
}

}  // namespace tests::scanner
