// The cost of the task layer's two hot paths, each against the plain C++ it replaces, in one run:
// awaiting a finished task against a plain function call, and a post-and-run round trip through the
// main loop against a plain queue of std::function.

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>

#include "platform/tasks/main_loop.h"
#include "platform/tasks/task.h"

namespace {

using platform::tasks::Task;

[[gnu::noinline]] int plain_value(int x) { return x + 1; }

void BM_PlainCall(benchmark::State& state) {
  int x = 0;
  for (auto _ : state) {
    x = plain_value(x);
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_PlainCall);

Task<int> await_finished(const Task<int>& finished, int rounds) {
  int sum = 0;
  for (int i = 0; i < rounds; ++i) {
    sum += co_await finished;
  }
  co_return sum;
}

void BM_AwaitFinishedTask(benchmark::State& state) {
  auto finished = platform::tasks::completed_task(1);
  for (auto _ : state) {
    auto task = await_finished(finished, 1);
    benchmark::DoNotOptimize(task.get());
  }
}
BENCHMARK(BM_AwaitFinishedTask);

void BM_AwaitFinishedTaskInLoop(benchmark::State& state) {
  auto finished = platform::tasks::completed_task(1);
  for (auto _ : state) {
    auto task = await_finished(finished, 1000);
    benchmark::DoNotOptimize(task.get());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AwaitFinishedTaskInLoop);

void BM_PlainFunctionQueue(benchmark::State& state) {
  std::deque<std::function<void()>> queue;
  int ran = 0;
  for (auto _ : state) {
    queue.emplace_back([&ran] { ++ran; });
    auto action = std::move(queue.front());
    queue.pop_front();
    action();
  }
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_PlainFunctionQueue);

void BM_MainLoopPostAndRun(benchmark::State& state) {
  platform::tasks::MainLoop loop;
  int ran = 0;
  for (auto _ : state) {
    loop.post([&ran] { ++ran; });
    loop.run_pending();
  }
  benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_MainLoopPostAndRun);

}  // namespace

BENCHMARK_MAIN();
