// The host probe against stand-in hosts on loopback addresses 127.0.0.1 to 127.0.0.6, all on one free
// probe port: which candidate is found, how fast a candidate fails, and that the probe ends exactly once.

#include "livelink/probe/host_probe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/tasks/main_loop.h"
#include "tests/livelink/support/loopback_host.h"

namespace varrowick::livelink {
namespace {

using namespace std::chrono_literals;
using platform::tasks::MainLoop;
using testing::ProbeAnswer;
using testing::ProbeListener;
using Clock = std::chrono::steady_clock;

std::string address(int n) {
  return "127.0.0." + std::to_string(n);
}

// What the probe's actions saw; they run on the main thread, which is the test's.
struct Outcome {
  std::optional<std::string> found;
  int found_count = 0;
  int exhausted = 0;
  bool off_main_thread = false;
  bool decided() const { return found_count + exhausted > 0; }
};

class HostProbeTest : public ::testing::Test {
 protected:
  std::shared_ptr<HostProbe> Start(std::vector<std::string> candidates, ProbeLimits limits) {
    auto outcome = outcome_;
    return HostProbe::Start(
        std::move(candidates),
        [outcome](const std::string& host) {
          outcome->found = host;
          ++outcome->found_count;
          outcome->off_main_thread |= !MainLoop::on_main_thread();
        },
        [outcome] {
          ++outcome->exhausted;
          outcome->off_main_thread |= !MainLoop::on_main_thread();
        },
        limits);
  }

  // Runs the main loop until the probe has decided, then a little longer to catch a second decision.
  const Outcome& run_until_decided() {
    loop_.run_until([this] { return outcome_->decided(); }, 20s);
    loop_.run_until([] { return false; }, 200ms);
    return *outcome_;
  }

  MainLoop loop_;
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
};

TEST_F(HostProbeTest, FindsTheFirstCandidateThatAnswersAndNoFailureWaitsForALimit) {
  // Candidate 1 refuses (nothing listens on its address); 2 sends another byte; 3 closes without a
  // byte; 4 resets the connection, so that reading the answer fails; 5 sends the identity byte and more;
  // 6 would answer too.
  ProbeListener wrong(ProbeAnswer::WrongByte, address(2));
  const auto port = wrong.port();
  ProbeListener closes(ProbeAnswer::CloseSilently, address(3), port);
  ProbeListener resets(ProbeAnswer::Reset, address(4), port);
  ProbeListener answers(ProbeAnswer::IdentityAndMore, address(5), port);
  ProbeListener never_asked(ProbeAnswer::Identity, address(6), port);

  const auto started = Clock::now();
  auto probe = Start({address(1), address(2), address(3), address(4), address(5), address(6)},
                     {.port = port, .connect = 10s, .answer = 10s});
  const auto& outcome = run_until_decided();

  EXPECT_EQ(outcome.found, address(5));
  EXPECT_EQ(outcome.found_count, 1);
  EXPECT_EQ(outcome.exhausted, 0);
  EXPECT_FALSE(outcome.off_main_thread);
  EXPECT_LT(Clock::now() - started, 5s)
      << "a refusal, a wrong byte, a closed connection or a failed receive decides at once";
  EXPECT_EQ(wrong.connections(), 1);
  EXPECT_EQ(closes.connections(), 1);
  EXPECT_EQ(resets.connections(), 1);
  EXPECT_EQ(answers.connections(), 1);
  EXPECT_EQ(never_asked.connections(), 0);
  EXPECT_EQ(probe->Index(), 4);
}

TEST_F(HostProbeTest, ACandidateThatSendsNothingFailsWhenTheAnswerLimitRunsOut) {
  ProbeListener silent(ProbeAnswer::StaySilent, address(1));
  ProbeListener answers(ProbeAnswer::Identity, address(2), silent.port());

  const auto started = Clock::now();
  auto probe = Start({address(1), address(2)}, {.port = silent.port(), .connect = 10s, .answer = 300ms});
  const auto& outcome = run_until_decided();

  EXPECT_EQ(outcome.found, address(2));
  EXPECT_GE(Clock::now() - started, 300ms);
  EXPECT_EQ(silent.connections(), 1);
}

TEST_F(HostProbeTest, WhenEveryCandidateFailsTheExhaustedActionRunsOnceAfterTheLast) {
  ProbeListener wrong(ProbeAnswer::WrongByte, address(2));
  ProbeListener silent(ProbeAnswer::StaySilent, address(5), wrong.port());

  auto probe = Start({address(1), address(2), "#spare", address(3), address(4), address(5)},
                     {.port = wrong.port(), .connect = 10s, .answer = 200ms});
  const auto& outcome = run_until_decided();

  EXPECT_EQ(outcome.exhausted, 1);
  EXPECT_EQ(outcome.found_count, 0);
  EXPECT_FALSE(outcome.off_main_thread);
  EXPECT_EQ(silent.connections(), 1) << "the fifth candidate was tried before the probe gave up";
  EXPECT_EQ(probe->Index(), 5);
}

TEST_F(HostProbeTest, SkippedCandidatesAreLeftOutAndWithNoneLeftTheProbeEndsInsideStart) {
  auto probe = Start({"#one", "127.0.0.1", "#two", "::1"}, {.port = testing::refusing_port()});
  EXPECT_EQ(probe->Candidates(), (std::vector<std::string>{"127.0.0.1", "::1"}));
  run_until_decided();

  auto empty_outcome = std::make_shared<Outcome>();
  outcome_ = empty_outcome;
  auto none_left = Start({"#one", "#two"}, {});
  EXPECT_EQ(empty_outcome->exhausted, 1);
  EXPECT_TRUE(none_left->Candidates().empty());
}

}  // namespace
}  // namespace varrowick::livelink
