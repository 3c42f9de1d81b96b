// The cost of the task layer's two hot paths, each against the plain C++ it replaces, in one run:
// awaiting a finished task against a plain function call, and a post-and-run round trip through the
// main loop against a queue of std::function behind a mutex (a post may come from any thread, so the
// plain road needs the lock too). Prints both ratios at the end.

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>
#include <mutex>

#include "bench/support/median_reporter.h"
#include "platform/tasks/main_loop.h"
#include "platform/tasks/task.h"

namespace {

using platform::tasks::Task;

[[gnu::noinline]] int plain_value(int x) {
  return x + 1;
}

void bm_plain_call(benchmark::State& state) {
  int x = 0;
  for (auto _ : state) {
    x = plain_value(x);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(bm_plain_call);

Task<int> await_finished(const Task<int>& finished, int rounds) {
  int sum = 0;
  for (int i = 0; i < rounds; ++i) {
    sum += co_await finished;
  }
  co_return sum;
}

void bm_await_finished_task(benchmark::State& state) {
  auto finished = platform::tasks::completed_task(1);
  for (auto _ : state) {
    auto task = await_finished(finished, 1);
    benchmark::DoNotOptimize(task.get());
  }
}
BENCHMARK(bm_await_finished_task);

void bm_await_finished_task_in_loop(benchmark::State& state) {
  auto finished = platform::tasks::completed_task(1);
  for (auto _ : state) {
    auto task = await_finished(finished, 1000);
    benchmark::DoNotOptimize(task.get());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(bm_await_finished_task_in_loop);

// A queue that any thread may post to and one thread runs.
class LockedFunctionQueue {
 public:
  void post(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(action));
  }
  std::size_t run_pending() {
    std::size_t ran = 0;
    for (;;) {
      std::function<void()> action;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) {
          return ran;
        }
        action = std::move(queue_.front());
        queue_.pop_front();
      }
      action();
      ++ran;
    }
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

void bm_locked_function_queue(benchmark::State& state) {
  LockedFunctionQueue queue;
  int ran = 0;
  for (auto _ : state) {
    queue.post([&ran] { ++ran; });
    queue.run_pending();
  }
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(bm_locked_function_queue);

void bm_main_loop_post_and_run(benchmark::State& state) {
  platform::tasks::MainLoop loop;
  int ran = 0;
  for (auto _ : state) {
    loop.post([&ran] { ++ran; });
    loop.run_pending();
  }
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(bm_main_loop_post_and_run);

}  // namespace

int main(int argc, char** argv) {
  varrowick::bench::initialize_interleaved(argc, argv, 5);
  varrowick::bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  using varrowick::bench::TimeKind;
  reporter.print_time_ratio("await of a finished task, ns", "bm_await_finished_task", "bm_plain_call",
                            TimeKind::Cpu, "reported");
  reporter.print_time_ratio("main-loop post and run, ns", "bm_main_loop_post_and_run",
                            "bm_locked_function_queue", TimeKind::Cpu, "reported");
  benchmark::Shutdown();
  return 0;
}
