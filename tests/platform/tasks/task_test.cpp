/*
 * Exercises coroutine tasks with real threads and short real waits. A test usually holds a
 * completion source or a worker call as the thing awaited, starts a coroutine that runs at once up
 * to its first unfinished wait, then drives the main loop until the task ends and compares its
 * result or exception. The fixture's loop makes the test's own thread the main one, so thread ids
 * show where a coroutine went on. Later tests turn to posted work, failures of detached
 * operations, the auto-reset event and how often a result is copied on its way out.
 */
#include "platform/tasks/task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/tasks/auto_reset_event.h"
#include "platform/tasks/delay.h"
#include "platform/tasks/detached.h"
#include "platform/tasks/main_loop.h"
#include "platform/tasks/when_any.h"
#include "platform/tasks/worker.h"

namespace platform::tasks {
namespace {

using namespace std::chrono_literals;

class TasksTest : public ::testing::Test {
 protected:
  // Only one MainLoop may be alive at a time, so a test of this fixture must use this one;
  // constructing another throws.
  MainLoop loop_;
};

// The trace is held by reference, so the caller's vector must outlive the coroutine; the gate is
// passed by value and lives in the frame.
Task<int> steps(std::vector<std::string>& trace, Task<void> gate) {
  trace.emplace_back("before first wait");
  co_await completed_task();  // finished: no suspension
  trace.emplace_back("after finished wait");
  co_await gate;
  trace.emplace_back("after gate");
  co_return 7;
}

TEST_F(TasksTest, RunsEagerlyUpToTheFirstRealSuspension) {
  std::vector<std::string> trace;
  TaskCompletionSource<void> gate;
  auto task = steps(trace, gate.task());
  // Both entries are there before the loop has run at all: the call itself ran the body past the
  // finished wait, and only the unset gate stopped it.
  EXPECT_EQ(trace, (std::vector<std::string>{"before first wait", "after finished wait"}));
  EXPECT_FALSE(task.is_completed());
  gate.try_set_result();
  EXPECT_EQ(loop_.run_until_complete(task), 7);
  EXPECT_EQ(trace.back(), "after gate");
}

Task<std::thread::id> thread_after_worker() {
  auto worker_thread = co_await run_on_worker([] { return std::this_thread::get_id(); });
  // Evaluated after the wait, so it compares the worker's id with the thread the coroutine resumed
  // on. An ASSERT would not compile here, because it returns with a plain return, which a
  // coroutine may not contain.
  EXPECT_NE(worker_thread, std::this_thread::get_id());
  co_return std::this_thread::get_id();
}

TEST_F(TasksTest, ResumesOnTheMainThreadAfterWorkOnAWorker) {
  EXPECT_EQ(loop_.run_until_complete(thread_after_worker()), std::this_thread::get_id());
}

Task<std::thread::id> thread_after_worker_from_worker() {
  // The short sleep makes it likely that the work is still unfinished when awaited, so that the
  // coroutine really suspends.
  co_await run_on_worker([] { std::this_thread::sleep_for(1ms); });
  co_return std::this_thread::get_id();
}

TEST_F(TasksTest, CoroutineStartedOffTheMainThreadStaysOffIt) {
  // The lambda returns a task, so the outer task's value is itself a task: the first run yields
  // that inner task, the second its thread id.
  auto task = run_on_worker([] { return thread_after_worker_from_worker(); });
  auto inner = loop_.run_until_complete(task);
  EXPECT_NE(loop_.run_until_complete(inner), std::this_thread::get_id());
}

Task<int> fails_after_wait(Task<void> gate) {
  co_await gate;
  throw std::runtime_error("server went away");
}

// Turns a failure of the inner task into its message, which a test can compare like any other
// result.
Task<std::string> catches(Task<int> inner) {
  try {
    co_await inner;
  } catch (const std::runtime_error& e) {
    co_return e.what();
  }
  co_return "no failure";
}

TEST_F(TasksTest, FailurePropagatesToEveryAwaiter) {
  TaskCompletionSource<void> gate;
  auto failing = fails_after_wait(gate.task());
  // Both coroutines are suspended on the same task before the gate opens, so one exception has to
  // reach two awaiters. It also stays stored, as get() throws it again afterwards.
  auto first = catches(failing);
  auto second = catches(failing);
  gate.try_set_result();
  EXPECT_EQ(loop_.run_until_complete(first), "server went away");
  EXPECT_EQ(loop_.run_until_complete(second), "server went away");
  EXPECT_TRUE(failing.is_faulted());
  EXPECT_THROW(failing.get(), std::runtime_error);
}

TEST_F(TasksTest, FailureThrownBeforeTheFirstWaitFaultsTheTask) {
  auto task = []() -> Task<void> {
    throw std::logic_error("at once");
    // Never reached, but it makes the lambda a coroutine. Without it the exception would leave the
    // call itself instead of being kept in the task.
    co_return;
  }();
  EXPECT_TRUE(task.is_faulted());
  EXPECT_THROW(loop_.run_until_complete(task), std::logic_error);
}

TEST_F(TasksTest, WhenAnyGivesTheFirstToFinishCompletedOrFaulted) {
  TaskCompletionSource<int> a;
  TaskCompletionSource<std::string> b;
  auto any = when_any(a.task(), b.task());
  EXPECT_FALSE(any.is_completed());
  b.try_set_exception(std::make_exception_ptr(std::runtime_error("refused")));
  a.try_set_result(1);
  // The value is the index of the first task to finish. Here b, at index 1, ended first, and its
  // exception counts as finishing; a's later result changes nothing.
  EXPECT_EQ(loop_.run_until_complete(any), 1u);

  auto slow = delay(10s);
  auto fast = run_on_worker([] { return 3; });
  EXPECT_EQ(loop_.run_until_complete(when_any(slow, fast)), 1u);
}

TEST_F(TasksTest, DelayExpiresOrCompletesAsCancelled) {
  auto start = std::chrono::steady_clock::now();
  loop_.run_until_complete(delay(20ms));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);

  CancellationSource source;
  auto long_wait = delay(1h, source.token());
  source.cancel();
  // Checked before the loop runs again: cancel() itself has completed the delay.
  EXPECT_TRUE(long_wait.is_canceled());
  EXPECT_THROW(loop_.run_until_complete(long_wait), TaskCanceledError);

  // A token that is already cancelled gives a finished task at once, with no hour to wait.
  auto already = delay(1h, source.token());
  EXPECT_TRUE(already.is_canceled());
}

TEST_F(TasksTest, CancellingAfterExpiryChangesNothing) {
  CancellationSource source;
  auto wait = delay(1ms, source.token());
  loop_.run_until_complete(wait);
  source.cancel();
  EXPECT_FALSE(wait.is_faulted());
}

TEST_F(TasksTest, PostsRunInPostingOrderOnTheMainThread) {
  std::vector<int> order;
  std::atomic<int> posted{0};
  for (int i = 0; i < 50; ++i) {
    loop_.post([&order, i] { order.push_back(i); });
  }
  std::thread other([&] {
    for (int i = 50; i < 100; ++i) {
      // The init capture is evaluated where the lambda is created, on the posting thread, so main
      // holds that thread's id and the check shows that the work runs elsewhere.
      loop_.post([&order, i, main = std::this_thread::get_id()] {
        EXPECT_NE(std::this_thread::get_id(), main);
        order.push_back(i);
      });
      ++posted;
    }
  });
  // The first fifty were posted before this thread started and the rest in sequence, so joining
  // before running the queue fixes the whole order. The vector needs no lock, since it is only
  // touched while run_pending() runs.
  other.join();
  loop_.run_pending();
  ASSERT_EQ(order.size(), 100u);
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(order[i], static_cast<int>(i));
  }
}

TEST_F(TasksTest, FailureOfADetachedOperationIsLoggedNotFatal) {
  std::vector<std::string> lines;
  log::ScopedSink sink([&](log::Level, std::string_view text) { lines.emplace_back(text); });
  TaskCompletionSource<void> gate;
  start_detached(fails_after_wait(gate.task()), "saving the count");
  // With no co_return this lambda is a plain function: it throws before a task exists, and
  // fire_and_forget has to catch that as well.
  fire_and_forget([]() -> Task<void> { throw std::runtime_error("before any task"); }, "a handler");
  gate.try_set_result();
  loop_.run_pending();
  ASSERT_EQ(lines.size(), 2u);
  // The handler failed during its call, while the saving operation waited for the gate, which
  // explains why the later start is logged first.
  EXPECT_EQ(lines[0], "a handler failed: before any task");
  EXPECT_EQ(lines[1], "saving the count failed: server went away");
}

TEST(AutoResetEventTest, EachReleaseLetsExactlyOneWaiterThrough) {
  AutoResetEvent event;
  std::atomic<int> through{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      // Both sets come well within the 800 ms, so two of the three waiters pass and the last one
      // times out. The pauses let the threads begin waiting and the first release be counted.
      if (event.wait_for(800ms)) {
        ++through;
      }
    });
  }
  std::this_thread::sleep_for(50ms);
  event.set();
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(through.load(), 1);
  event.set();
  for (auto& t : waiters) {
    t.join();
  }
  EXPECT_EQ(through.load(), 2);
}

TEST(AutoResetEventTest, ASetBeforeTheWaitIsKeptAndSetsDoNotAddUp) {
  AutoResetEvent event;
  event.set();
  event.set();
  EXPECT_TRUE(event.wait_for(0ms));
  // The second set found the event already set and added nothing, so the first wait used up the
  // only release.
  EXPECT_FALSE(event.wait_for(0ms));
}

TEST(MainLoopTest, OnlyOneLoopAtATime) {
  MainLoop loop;
  EXPECT_TRUE(MainLoop::on_main_thread());
  EXPECT_THROW(MainLoop(), std::logic_error);
}

TEST(TaskTest, MoveOnlyResultsMoveOut) {
  auto task = []() -> Task<std::unique_ptr<int>> { co_return std::make_unique<int>(5); }();
  auto outer = [](Task<std::unique_ptr<int>> t) -> Task<int> { co_return *(co_await std::move(t)); }(task);
  // Nothing in either coroutine suspends, so both are finished when their calls return and no loop
  // is needed.
  EXPECT_EQ(outer.get(), 5);
}

// Counts the copies made of it; moves are free.
struct CopyCounted {
  // Shared by all instances, so a test sets it to zero before counting; atomic because values are
  // made on other threads too.
  static inline std::atomic<int> copies_{0};
  CopyCounted() = default;
  explicit CopyCounted(std::string t) : text(std::move(t)) {}
  CopyCounted(const CopyCounted& other) : text(other.text) { ++copies_; }
  CopyCounted(CopyCounted&&) noexcept = default;
  CopyCounted& operator=(const CopyCounted& other) {
    text = other.text;
    ++copies_;
    return *this;
  }
  CopyCounted& operator=(CopyCounted&&) noexcept = default;
  std::string text;
};

Task<CopyCounted> answer_from_worker() {
  CopyCounted answer = co_await run_on_worker([] { return CopyCounted("body"); });
  // Naming a local in co_return treats it as an rvalue, so it is moved into the result and not
  // counted.
  co_return answer;
}

Task<std::size_t> size_of_answer() {
  CopyCounted answer = co_await answer_from_worker();
  co_return answer.text.size();
}

TEST_F(TasksTest, TheLastTaskOfAnOperationMovesItsValueOutThroughEveryHop) {
  CopyCounted::copies_ = 0;
  EXPECT_EQ(loop_.run_until_complete(size_of_answer()), 4u);
  TaskCompletionSource<CopyCounted> source;
  auto awaited = [](Task<CopyCounted> task) -> Task<std::string> {
    co_return (co_await std::move(task)).text;
  }(source.task());
  // Joined at once, so the value is already set from the other thread when the loop starts to run.
  std::thread([&] { source.try_set_result(CopyCounted("from a thread")); }).join();
  EXPECT_EQ(loop_.run_until_complete(awaited), "from a thread");
  EXPECT_EQ(CopyCounted::copies_, 0);

  // Another Task of the same operation can still read the value, so awaiting copies it.
  auto finished = completed_task(CopyCounted("shared"));
  auto kept = finished;
  auto copied = [](Task<CopyCounted> task) -> Task<std::string> {
    co_return (co_await std::move(task)).text;
  }(std::move(finished));
  EXPECT_EQ(copied.get(), "shared");
  EXPECT_EQ(CopyCounted::copies_, 1);
  EXPECT_EQ(kept.get().text, "shared");
}

}  // namespace
}  // namespace platform::tasks
