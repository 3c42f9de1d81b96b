#pragma once
// Two roads of the same work compared in one run: repetitions interleaved at random, so both share the
// machine with whatever else runs, and each benchmark's medians kept for the ratio that main prints.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace varrowick::bench {

enum class TimeKind { Real, Cpu };

// Prints the usual table; keeps, by run name, the median real time, CPU time, items per second and
// every counter.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.aggregate_name == "median") {
        real_times[run.run_name.str()] = run.GetAdjustedRealTime();
        cpu_times[run.run_name.str()] = run.GetAdjustedCPUTime();
        for (const auto& [name, counter] : run.counters) {
          counters[run.run_name.str()][name] = counter.value;
        }
        if (auto found = run.counters.find("items_per_second"); found != run.counters.end()) {
          throughputs[run.run_name.str()] = found->second;
        }
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The median time of the run of that name (e.g. "bm_fetch/100000/real_time"), or a negative value when
  // it did not run. Real time where work spreads over threads; the calling thread's CPU time where it runs
  // on that thread alone (less disturbed by whatever else the machine runs).
  double median(const std::string& name, TimeKind kind) const {
    const auto& times = kind == TimeKind::Real ? real_times : cpu_times;
    auto found = times.find(name);
    return found != times.end() ? found->second : -1.0;
  }

  // Prints the medians of two runs and the time ratio of `ours` over `baseline`.
  void print_time_ratio(std::string_view what, const std::string& ours, const std::string& baseline,
                        TimeKind kind, std::string_view goal) const {
    const double ours_time = median(ours, kind);
    const double baseline_time = median(baseline, kind);
    if (ours_time > 0 && baseline_time > 0) {
      std::printf("%.*s (median %s time): %.4g against a baseline of %.4g, time ratio %.2f (%.*s)\n",
                  static_cast<int>(what.size()), what.data(), kind == TimeKind::Real ? "real" : "CPU",
                  ours_time, baseline_time, ours_time / baseline_time, static_cast<int>(goal.size()),
                  goal.data());
    }
  }

  std::map<std::string, double> real_times;
  std::map<std::string, double> throughputs;
  std::map<std::string, double> cpu_times;
  std::map<std::string, std::map<std::string, double>> counters;
};

// benchmark::Initialize with `repetitions` interleaved repetitions, reported as aggregates only; the
// command line's own options come after these and so can change them.
inline void initialize_interleaved(int argc, char** argv, int repetitions) {
  std::vector<char*> args(argv, argv + argc);
  std::string count = "--benchmark_repetitions=" + std::to_string(repetitions);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {count.data(), interleave.data(), aggregates.data()});
  int size = static_cast<int>(args.size());
  benchmark::Initialize(&size, args.data());
}

}  // namespace varrowick::bench
