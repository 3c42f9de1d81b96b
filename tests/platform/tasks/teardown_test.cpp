// The tasks layer's teardown: a completion source dropped unfinished breaks its promise, a loop's end
// destroys the coroutines still suspended on it, and work posted to the main thread with no live loop is
// dropped, never run on the posting thread.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/tasks/delay.h"
#include "platform/tasks/detached.h"
#include "platform/tasks/main_loop.h"
#include "platform/tasks/task.h"
#include "platform/tasks/worker.h"

namespace platform::tasks {
namespace {

using namespace std::chrono_literals;

// Lives in a coroutine frame: its end shows that the frame was destroyed.
struct FrameWitness {
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

// Awaits `gate`; records whether it ever went on.
Task<int> waits_for(Task<void> gate, FrameWitness witness, std::shared_ptr<std::atomic<bool>> went_on) {
  co_await gate;
  went_on->store(true);
  co_return *witness.alive;
}

TEST(TeardownTest, ACompletionSourceDroppedUnfinishedBreaksItsPromiseOnce) {
  MainLoop loop;
  std::optional<TaskCompletionSource<int>> source(std::in_place);
  auto copy = *source;
  auto task = source->task();
  auto callback_state = std::make_shared<int>(1);
  std::weak_ptr<int> callback_alive = callback_state;
  int callbacks = 0;
  task.on_finished([&callbacks, keep = std::move(callback_state)] { callbacks += *keep; });
  auto awaiting = [](Task<int> t) -> Task<std::string> {
    try {
      co_await t;
    } catch (const BrokenPromiseError& e) {
      co_return e.what();
    }
    co_return "no failure";
  }(task);

  source.reset();
  EXPECT_FALSE(task.is_completed()) << "a copy of the source still lives";
  copy = TaskCompletionSource<int>();
  ASSERT_TRUE(task.is_faulted());
  EXPECT_THROW(task.get(), BrokenPromiseError);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(callback_alive.expired()) << "the callbacks are released once they have run";
  EXPECT_EQ(loop.run_until_complete(awaiting), "the operation was abandoned before it finished");

  // A source that finished keeps its outcome when it goes.
  std::optional<TaskCompletionSource<int>> finished(std::in_place);
  auto kept = finished->task();
  finished->try_set_result(4);
  finished.reset();
  EXPECT_EQ(kept.get(), 4);
}

TEST(TeardownTest, ASourceDroppedOnAWorkerFailsTheMainThreadAwaiterOnTheMainThread) {
  MainLoop loop;
  std::optional<TaskCompletionSource<void>> source(std::in_place);
  auto awaiting = [](Task<void> gate) -> Task<std::thread::id> {
    try {
      co_await gate;
    } catch (const BrokenPromiseError&) {
      co_return std::this_thread::get_id();
    }
    co_return std::thread::id();
  }(source->task());
  std::thread([moved = std::move(*source)] {}).join();
  EXPECT_EQ(loop.run_until_complete(awaiting), std::this_thread::get_id());
}

// The ways a coroutine can still be suspended on the main thread when its loop ends.
enum class Pending { OnASource, OnADelay, ResumePosted };

class LoopEndTest : public ::testing::TestWithParam<Pending> {};

TEST_P(LoopEndTest, DestroysTheSuspendedCoroutineAndCancelsItsTask) {
  TaskCompletionSource<void> source;
  CancellationSource cancel;
  FrameWitness witness;
  std::weak_ptr<int> frame_alive = witness.alive;
  auto went_on = std::make_shared<std::atomic<bool>>(false);
  std::vector<std::string> lines;
  log::ScopedSink sink([&](log::Level, std::string_view text) { lines.emplace_back(text); });
  Task<int> task;
  {
    MainLoop loop;
    Task<void> gate = GetParam() == Pending::OnADelay ? delay(1h, cancel.token()) : source.task();
    task = waits_for(gate, std::move(witness), went_on);
    start_detached(task, "the pending operation");
    if (GetParam() == Pending::ResumePosted) {
      // Finished on a worker: the resumption is queued on the loop, which ends before running it.
      auto finishing = run_on_worker([source]() mutable { source.try_set_result(); });
      while (!finishing.is_completed()) {
        std::this_thread::sleep_for(1ms);
      }
    }
    EXPECT_FALSE(task.is_completed());
  }
  EXPECT_TRUE(frame_alive.expired()) << "the coroutine's frame is gone with the loop";
  EXPECT_TRUE(task.is_canceled());
  EXPECT_EQ(lines, std::vector<std::string>{"the pending operation failed: the operation was cancelled"});

  // What it waited for finishing later, on another thread, resumes nothing there.
  std::thread([&] {
    source.try_set_result();
    cancel.cancel();
  }).join();
  EXPECT_FALSE(went_on->load());
}

INSTANTIATE_TEST_SUITE_P(Pending, LoopEndTest,
                         ::testing::Values(Pending::OnASource, Pending::OnADelay, Pending::ResumePosted));

TEST(TeardownTest, WorkPostedWithNoLiveLoopIsDroppedAndLoggedOncePerLoop) {
  std::vector<std::string> lines;
  log::ScopedSink sink([&](log::Level, std::string_view text) { lines.emplace_back(text); });
  std::atomic<int> ran{0};
  {
    MainLoop loop;
    post_to_main([&] { ++ran; });
    loop.run_pending();
    EXPECT_EQ(ran.load(), 1);
    post_to_main([&] { ++ran; });  // queued, never run: the loop ends first
  }
  for (int i = 0; i < 3; ++i) {
    std::thread([&] { post_to_main([&] { ++ran; }); }).join();
    post_to_main([&] { ++ran; });
  }
  EXPECT_EQ(ran.load(), 1);
  const std::vector<std::string> one_line{
      "no main loop is running: work posted to the main thread is dropped"};
  EXPECT_EQ(lines, one_line);

  MainLoop next;
  post_to_main([&] { ++ran; });
  next.run_pending();
  EXPECT_EQ(ran.load(), 2) << "a new loop runs posted work again";
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace platform::tasks
