#pragma once
// Two roads of the same work compared in one run: repetitions interleaved at random, so both share the
// machine with whatever else runs, and each benchmark's medians kept for the ratio that main prints.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace varrowick::bench {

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
