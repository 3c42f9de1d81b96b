// The shared photographs through the scanner page: image files in, result events out.

#include <gtest/gtest.h>

#include "platform/scanner/image_file_source.h"
#include "platform/tasks/main_loop.h"
#include "tests/support/photographs.h"

namespace platform::scanner {
namespace {

using tests::scanner::photograph_options;
using tests::scanner::photographs;
using tests::scanner::ResultRecorder;

constexpr std::chrono::seconds kPatience{30};

TEST(ScannerDecodingTest, EveryPhotographYieldsExactlyItsDecodedTextAndTheOthersNothing) {
  tasks::MainLoop loop;
  auto rows = photographs();
  // An empty table would let both loops below run zero times, and the test would pass without
  // decoding a single photograph.
  ASSERT_FALSE(rows.empty());
  std::vector<std::filesystem::path> files;
  for (const auto& row : rows) {
    files.push_back(row.path);
  }
  auto page = std::make_shared<ScannerPage>(photograph_options());
  auto source = std::make_shared<ImageFileSource>(files);
  page->set_frame_source(source);
  // The recorder has to listen before scanning starts, or the result of the first frame could be
  // missed.
  ResultRecorder recorder(*page);
  page->set_is_scanning(true);
  ASSERT_TRUE(page->wait_for_analysed_frames(rows.size(), kPatience));
  page->set_is_scanning(false);

  EXPECT_TRUE(source->skipped().empty());
  // One slot per photograph, where an empty string means that no result came. A row whose decoded
  // text is empty must therefore still have its empty slot at the end.
  std::vector<std::string> delivered(rows.size());
  for (const auto& delivery : recorder.deliveries()) {
    // The frame number serves as an index into rows, which works because the files were handed
    // over in row order and none was skipped. The assertion ends the test before an out-of-range
    // number is used.
    ASSERT_LT(delivery.frame, rows.size());
    EXPECT_TRUE(delivered[delivery.frame].empty()) << "two results for " << rows[delivery.frame].path;
    delivered[delivery.frame] = delivery.text;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(delivered[i], rows[i].decoded) << rows[i].path.filename();
  }
}

TEST(ScannerDecodingTest, FormatsOptionLimitsWhatIsRead) {
  tasks::MainLoop loop;
  auto options = photograph_options();
  options->set_possible_formats({"Code128"});
  auto page = std::make_shared<ScannerPage>(options);
  // Readable EAN-13 and Code 128 photographs, taking turns.
  std::vector<std::filesystem::path> files;
  std::vector<std::string> code128;
  std::vector<tests::scanner::Photograph> ean13;
  for (const auto& row : photographs()) {
    auto name = row.path.filename().string();
    // Photographs without a decoded text yield no result whatever the options say, so they could
    // not show the effect of the format limit.
    if (row.decoded.empty()) {
      continue;
    }
    if (name.starts_with("ean13")) {
      ean13.push_back(row);
    } else if (name.starts_with("code128")) {
      files.push_back(row.path);
      code128.push_back(row.decoded);
    }
  }
  // The loop below reads one EAN-13 entry for each Code 128 entry, so a shorter ean13 would be
  // read past its end.
  ASSERT_GE(ean13.size(), code128.size());
  for (std::size_t i = 0; i < code128.size(); ++i) {
    // Each insertion shifts the rest by one, which is why the position is 2 * i. Starting from c0,
    // c1, the first step gives e0, c0, c1 and the second inserts at index 2, giving e0, c0, e1,
    // c1.
    files.insert(files.begin() + static_cast<std::ptrdiff_t>(2 * i), ean13[i].path);
  }
  page->set_frame_source(std::make_shared<ImageFileSource>(files));
  ResultRecorder recorder(*page);
  page->set_is_scanning(true);
  ASSERT_TRUE(page->wait_for_analysed_frames(files.size(), kPatience));
  // The wait above counted the EAN-13 frames too, so they were analysed and still produced no
  // text.
  EXPECT_EQ(recorder.texts(), code128);
  EXPECT_THROW(options->set_possible_formats({"EAN-13", "Barcode of the future"}), std::invalid_argument);
}

}  // namespace
}  // namespace platform::scanner
