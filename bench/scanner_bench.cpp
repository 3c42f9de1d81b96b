// Each shared barcode photograph through the scanner page (a frame handed to its frame source, decoded
// on its worker thread, delivered by its result event) against zxing-cpp's ReadBarcode called directly on
// the same grey image with the same hints, in one run; and both for a 1280x720 camera-sized frame.
// Each iteration takes a batch of frames; the frames are copied for the page before the clock runs.
// Prints, per photograph, the time per frame each way, the ratio (goal <= 1.2) and both decode rates
// (goal: equal).

#include <benchmark/benchmark.h>

#include <ZXing/ReadBarcode.h>

#include <atomic>
#include <cstdio>
#include <optional>

#include "bench/support/median_reporter.h"
#include "platform/scanner/detail/barcode_decoder.h"
#include "platform/scanner/frame_queue.h"
#include "platform/scanner/image_file.h"
#include "platform/scanner/scanner_page.h"
#include "tests/support/photographs.h"

namespace {

using platform::scanner::GreyFrame;

// As many frames as the queue holds: the worker wakes once per batch, as it does for a camera stream.
constexpr std::int64_t kBatch = 64;
static_assert(kBatch <= static_cast<std::int64_t>(platform::scanner::FrameQueue::kCapacity));
constexpr auto kPatience = std::chrono::seconds(60);

// The photograph in the middle of a light 1280x720 frame, as a camera held over it would give.
GreyFrame camera_sized(const GreyFrame& photograph) {
  GreyFrame frame;
  frame.width = 1280;
  frame.height = 720;
  frame.pixels.assign(1280 * 720, 200);
  std::int32_t width = std::min(photograph.width, frame.width);
  std::int32_t height = std::min(photograph.height, frame.height);
  std::int32_t left = (frame.width - width) / 2;
  std::int32_t top = (frame.height - height) / 2;
  for (std::int32_t y = 0; y < height; ++y) {
    std::copy_n(photograph.pixels.begin() + y * photograph.width, width,
                frame.pixels.begin() + (top + y) * frame.width + left);
  }
  return frame;
}

void direct(benchmark::State& state, const GreyFrame& frame) {
  auto hints = platform::scanner::detail::decode_hints(*tests::scanner::photograph_options());
  ZXing::ImageView image(frame.pixels.data(), frame.width, frame.height, ZXing::ImageFormat::Lum);
  std::int64_t decoded = 0;
  for (auto _ : state) {
    for (std::int64_t i = 0; i < kBatch; ++i) {
      auto result = ZXing::ReadBarcode(image, hints);
      decoded += result.isValid() ? 1 : 0;
      benchmark::DoNotOptimize(result);
    }
  }
  auto frames = state.iterations() * kBatch;
  state.SetItemsProcessed(frames);
  state.counters["decode_rate"] = static_cast<double>(decoded) / static_cast<double>(frames);
}

void through_page(benchmark::State& state, const GreyFrame& frame) {
  auto page = std::make_shared<platform::scanner::ScannerPage>(tests::scanner::photograph_options());
  auto queue = std::make_shared<platform::scanner::FrameQueue>();
  page->set_frame_source(queue);
  std::atomic<std::int64_t> decoded = 0;
  platform::ui::ScopedSubscription<platform::scanner::ScanResult> count(
      page->scan_result, [&](platform::rtti::Object&, const platform::scanner::ScanResult& result) {
        benchmark::DoNotOptimize(result.text().data());
        ++decoded;
      });
  for (auto _ : state) {
    state.PauseTiming();
    for (std::int64_t i = 0; i < kBatch; ++i) {
      queue->push(frame);
    }
    auto done = page->analysed_frames() + kBatch;
    state.ResumeTiming();
    page->set_is_scanning(true);
    if (!page->wait_for_analysed_frames(done, kPatience)) {
      state.SkipWithError("the page did not take its frames");
      break;
    }
    page->set_is_scanning(false);
  }
  auto frames = state.iterations() * kBatch;
  state.SetItemsProcessed(frames);
  state.counters["decode_rate"] = static_cast<double>(decoded.load()) / static_cast<double>(frames);
}

// The time per frame and the decode rate of a benchmark's median run; none when it did not run.
struct Figures {
  double milliseconds_per_frame = 0;
  double cpu_milliseconds_per_frame = 0;
  double decode_rate = 0;
};

std::optional<Figures> figures_of(const varrowick::bench::MedianReporter& reporter, const std::string& name) {
  auto run = name + "/process_time/real_time";
  auto real = reporter.real_times.find(run);
  if (real == reporter.real_times.end()) {
    return std::nullopt;
  }
  auto batch = static_cast<double>(kBatch);
  double rate = 0;
  if (auto counters = reporter.counters.find(run); counters != reporter.counters.end()) {
    if (auto found = counters->second.find("decode_rate"); found != counters->second.end()) {
      rate = found->second;
    }
  }
  return Figures{real->second / batch, reporter.cpu_times.at(run) / batch, rate};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, GreyFrame>> frames;
  for (const auto& photograph : tests::scanner::photographs()) {
    frames.emplace_back(photograph.path.filename().string(),
                        platform::scanner::load_grey_image(photograph.path));
  }
  frames.emplace_back(
      "1280x720",
      camera_sized(platform::scanner::load_grey_image(tests::scanner::readable_photograph().path)));
  for (const auto& [name, frame] : frames) {
    benchmark::RegisterBenchmark(("bm_read_barcode_direct/" + name).c_str(), direct, frame)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
    benchmark::RegisterBenchmark(("bm_through_scanner_page/" + name).c_str(), through_page, frame)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
  }
  // Both roads share the machine with whatever else runs: interleave repetitions and compare medians.
  varrowick::bench::initialize_interleaved(argc, argv, 5);
  varrowick::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  // Real time is what a user waits; CPU time (every thread of the process) is the work done, which the
  // load of a shared machine does not blur.
  std::printf("\n%-40s %9s %9s %7s %9s %9s %7s %5s %5s\n", "frame (medians, ms per frame)", "direct", "page",
              "ratio", "cpu dir.", "cpu page", "ratio", "rate", "rate");
  Figures direct_total;
  Figures page_total;
  for (const auto& [name, frame] : frames) {
    auto direct = figures_of(reporter, "bm_read_barcode_direct/" + name);
    auto page = figures_of(reporter, "bm_through_scanner_page/" + name);
    if (!direct || !page) {
      continue;
    }
    const auto& d = *direct;
    const auto& p = *page;
    if (name != "1280x720") {
      direct_total.milliseconds_per_frame += d.milliseconds_per_frame;
      direct_total.cpu_milliseconds_per_frame += d.cpu_milliseconds_per_frame;
      page_total.milliseconds_per_frame += p.milliseconds_per_frame;
      page_total.cpu_milliseconds_per_frame += p.cpu_milliseconds_per_frame;
    }
    std::printf("%-40s %9.4f %9.4f %7.3f %9.4f %9.4f %7.3f %5.2f %5.2f%s\n", name.c_str(),
                d.milliseconds_per_frame, p.milliseconds_per_frame,
                p.milliseconds_per_frame / d.milliseconds_per_frame, d.cpu_milliseconds_per_frame,
                p.cpu_milliseconds_per_frame, p.cpu_milliseconds_per_frame / d.cpu_milliseconds_per_frame,
                d.decode_rate, p.decode_rate, d.decode_rate == p.decode_rate ? "" : "  DECODE RATES DIFFER");
  }
  if (direct_total.milliseconds_per_frame > 0) {
    std::printf("%-40s %9.4f %9.4f %7.3f %9.4f %9.4f %7.3f   (goal: ratio <= 1.2, equal rates)\n",
                "all photographs (sum)", direct_total.milliseconds_per_frame,
                page_total.milliseconds_per_frame,
                page_total.milliseconds_per_frame / direct_total.milliseconds_per_frame,
                direct_total.cpu_milliseconds_per_frame, page_total.cpu_milliseconds_per_frame,
                page_total.cpu_milliseconds_per_frame / direct_total.cpu_milliseconds_per_frame);
  }
  benchmark::Shutdown();
  return 0;
}
