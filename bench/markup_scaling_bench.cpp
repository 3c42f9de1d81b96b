// How the cost of loading and showing page markup grows with its size, for each family of shapes in
// support/markup_shapes.h: each family is loaded by the run-time markup loader into a page, given a
// view model and shown (laid out) on the headless screen, at the largest size inside the loader's limits
// (4n) and at a quarter of it (n). The table gives both times (median CPU time of a few runs, each in a
// child process of its own: wall time on a shared machine mostly measures the other processes) and their
// ratio; the
// goal is a ratio of at most 5 (4 is linear) for every family, and a time at the largest size of at most
// 20 times the baseline's. Baseline: plain_labels, a page of labels only, as long as the size limit lets
// it be, through the same loader and the same screen.
//
//   markup_scaling_bench [--family NAME] [--runs R] [--bytes B]     B: the largest size (default the limit)
//   markup_scaling_bench --write_seeds DIR     writes a small page of each family into DIR (fuzz seeds)

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/markup_shapes.h"
#include "platform/headless/headless_screen.h"
#include "platform/log/log.h"
#include "platform/markup/markup_loader.h"
#include "platform/markup/syntax/markup_limits.h"
#include "platform/ui/pages/page.h"
#include "tests/platform/markup/sample/sample_types.h"

namespace {

namespace mk = platform::markup;
namespace ui = platform::ui;
using varrowick::bench::MarkupShape;

// The start tags of the markup, as the loader's element limit counts them.
int start_tags(std::string_view text) {
  int count = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    if (at + 1 < text.size() && text[at + 1] != '/' && text[at + 1] != '?' && text[at + 1] != '!') {
      ++count;
    }
  }
  return count;
}

bool fits(const MarkupShape& shape, int n, std::size_t most_bytes) {
  if (shape.most > 0 && n > shape.most) {
    return false;
  }
  const std::string text = shape.make(n);
  return text.size() <= most_bytes && start_tags(text) <= mk::kMostElements;
}

// The largest n whose markup fits in `most_bytes` and the element limit.
int largest_size(const MarkupShape& shape, std::size_t most_bytes) {
  int low = 1;
  int high = 2;
  while (fits(shape, high, most_bytes)) {
    low = high;
    high *= 2;
  }
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (fits(shape, middle, most_bytes) ? low : high) = middle;
  }
  return low;
}

// The CPU time of this process so far, in seconds.
double process_cpu_seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Seconds to load the markup into a fresh page and show it; negative when the load failed.
double load_and_show(const std::string& text, std::string& failure) {
  ui::headless::HeadlessScreen screen;
  auto page = std::make_shared<ui::ContentPage>();
  const double start = process_cpu_seconds();
  try {
    mk::MarkupLoader::load(*page, text);
    page->set_binding_context(platform::rtti::ObjectPtr(tests::markup::sample_view_model_with_two_items()));
    screen.show(page);
  } catch (const std::exception& error) {
    failure = error.what();
    return -1;
  }
  return process_cpu_seconds() - start;
}

constexpr std::string_view kWarmUp =
    R"(<ContentPage xmlns="urn:varrowick:ui"><StackLayout><Label Text="warm" /></StackLayout></ContentPage>)";

// load_and_show in a child process forked for the run, so that every run of every size starts from the
// same heap. Run one after another in one process, the small sizes reuse heap pages that earlier runs
// faulted in and the allocator kept, while the largest size faults in new ones: that skews the ratio
// towards the largest size (2 to 3 times with glibc's default trimming) and measures the heap's history
// instead of the loader.
double isolated_load_and_show(const std::string& text, std::string& failure) {
  std::array<int, 2> ends{};
  if (::pipe(ends.data()) != 0) {
    failure = "no pipe to a child process";
    return -1;
  }
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    std::string child_failure;
    // What a process does once (fonts, the types' tables) is done before the run, not counted in it.
    load_and_show(std::string(kWarmUp), child_failure);
    const double seconds = load_and_show(text, child_failure);
    const std::string answer = std::to_string(seconds) + "\n" + child_failure;
    const bool written =
        ::write(ends[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(ends[1]);
  std::string answer;
  std::array<char, 4096> buffer{};
  for (ssize_t got = 0; (got = ::read(ends[0], buffer.data(), buffer.size())) > 0;) {
    answer.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(ends[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      answer.find('\n') == std::string::npos) {
    failure = "the child process that loads the markup did not answer";
    return -1;
  }
  failure = answer.substr(answer.find('\n') + 1);
  return std::stod(answer);
}

double median_seconds(const std::string& text, int runs, std::string& failure) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    const double seconds = isolated_load_and_show(text, failure);
    if (seconds < 0) {
      return -1;
    }
    times.push_back(seconds);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

int write_seeds(const std::filesystem::path& folder) {
  constexpr std::size_t kSeedBytes = 32 * 1024;
  std::filesystem::create_directories(folder);
  for (const auto& shape : varrowick::bench::markup_shapes()) {
    const int n = fits(shape, 1, kSeedBytes) ? largest_size(shape, kSeedBytes) : 1;
    std::ofstream(folder / (std::string("shape_") + shape.name + ".xml"), std::ios::binary) << shape.make(n);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  static const platform::log::ScopedSink kQuiet([](platform::log::Level, std::string_view) {});
  std::string only;
  int runs = 3;
  std::size_t most_bytes = mk::kMostMarkupBytes;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--write_seeds") {
      return write_seeds(argv[i + 1]);
    }
    if (option == "--family") {
      only = argv[++i];
    } else if (option == "--runs") {
      runs = std::max(1, std::stoi(argv[++i]));
    } else if (option == "--bytes") {
      most_bytes = std::min(most_bytes, static_cast<std::size_t>(std::stoul(argv[++i])));
    }
  }
  std::printf("%-34s %8s %9s %10s %8s %9s %10s %7s %9s\n", "family", "n", "bytes", "n: ms", "4n", "bytes",
              "4n: ms", "ratio", "/plain");
  double plain = 0;
  for (const auto& shape : varrowick::bench::markup_shapes()) {
    if (!only.empty() && only != shape.name && std::string_view(shape.name) != "plain_labels") {
      continue;
    }
    if (!fits(shape, 1, most_bytes)) {
      continue;
    }
    const int large = largest_size(shape, most_bytes);
    const int small = std::max(1, large / 4);
    const std::string small_text = shape.make(small);
    const std::string large_text = shape.make(large);
    std::string failure;
    const double small_seconds = median_seconds(small_text, runs, failure);
    const double large_seconds = small_seconds < 0 ? -1 : median_seconds(large_text, runs, failure);
    if (large_seconds < 0) {
      std::printf("%-34s failed to load: %s\n", shape.name, failure.c_str());
      continue;
    }
    if (std::string_view(shape.name) == "plain_labels") {
      plain = large_seconds;
    }
    std::printf("%-34s %8d %9zu %10.1f %8d %9zu %10.1f %7.2f %9.2f\n", shape.name, small, small_text.size(),
                small_seconds * 1e3, large, large_text.size(), large_seconds * 1e3,
                large_seconds / small_seconds, plain > 0 ? large_seconds / plain : 0.0);
    std::fflush(stdout);
  }
  return 0;
}
