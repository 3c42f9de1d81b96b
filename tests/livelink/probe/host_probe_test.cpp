// The host probe against stand-in hosts on loopback addresses 127.0.0.1 to 127.0.0.5, all on one free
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

std::string Address(int n) {
  return "127.0.0." + std::to_string(n);
}

// What the probe's actions saw; they run on the main thread, which is the test's.
struct Outcome {
  std::optional<std::string> found;
  int found_count = 0;
  int exhausted = 0;
  bool off_main_thread = false;
  bool Decided() const { return found_count + exhausted > 0; }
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
  const Outcome& RunUntilDecided() {
    loop.run_until([this] { return outcome_->Decided(); }, 20s);
    loop.run_until([] { return false; }, 200ms);
    return *outcome_;
  }

  MainLoop loop;
  std::shared_ptr<Outcome> outcome_ = std::make_shared<Outcome>();
};

TEST_F(HostProbeTest, FindsTheFirstCandidateThatAnswersAndNoFailureWaitsForALimit) {
  // Candidate 1 refuses (nothing listens on its address); 2 sends another byte; 3 closes without a
  // byte; 4 sends the identity byte and more; 5 would answer too.
  ProbeListener wrong(ProbeAnswer::WrongByte, Address(2));
  const auto port = wrong.Port();
  ProbeListener closes(ProbeAnswer::CloseSilently, Address(3), port);
  ProbeListener answers(ProbeAnswer::IdentityAndMore, Address(4), port);
  ProbeListener never_asked(ProbeAnswer::Identity, Address(5), port);

  const auto started = Clock::now();
  auto probe = Start({Address(1), Address(2), Address(3), Address(4), Address(5)},
                     {.port = port, .connect = 10s, .answer = 10s});
  const auto& outcome = RunUntilDecided();

  EXPECT_EQ(outcome.found, Address(4));
  EXPECT_EQ(outcome.found_count, 1);
  EXPECT_EQ(outcome.exhausted, 0);
  EXPECT_FALSE(outcome.off_main_thread);
  EXPECT_LT(Clock::now() - started, 5s) << "a refusal, a wrong byte or a closed connection decides at once";
  EXPECT_EQ(wrong.Connections(), 1);
  EXPECT_EQ(closes.Connections(), 1);
  EXPECT_EQ(answers.Connections(), 1);
  EXPECT_EQ(never_asked.Connections(), 0);
  EXPECT_EQ(probe->Index(), 3);
}

TEST_F(HostProbeTest, ACandidateThatSendsNothingFailsWhenTheAnswerLimitRunsOut) {
  ProbeListener silent(ProbeAnswer::StaySilent, Address(1));
  ProbeListener answers(ProbeAnswer::Identity, Address(2), silent.Port());

  const auto started = Clock::now();
  auto probe = Start({Address(1), Address(2)}, {.port = silent.Port(), .connect = 10s, .answer = 300ms});
  const auto& outcome = RunUntilDecided();

  EXPECT_EQ(outcome.found, Address(2));
  EXPECT_GE(Clock::now() - started, 300ms);
  EXPECT_EQ(silent.Connections(), 1);
}

TEST_F(HostProbeTest, WhenEveryCandidateFailsTheExhaustedActionRunsOnceAfterTheLast) {
  ProbeListener wrong(ProbeAnswer::WrongByte, Address(2));
  ProbeListener silent(ProbeAnswer::StaySilent, Address(5), wrong.Port());

  auto probe = Start({Address(1), Address(2), "#spare", Address(3), Address(4), Address(5)},
                     {.port = wrong.Port(), .connect = 10s, .answer = 200ms});
  const auto& outcome = RunUntilDecided();

  EXPECT_EQ(outcome.exhausted, 1);
  EXPECT_EQ(outcome.found_count, 0);
  EXPECT_FALSE(outcome.off_main_thread);
  EXPECT_EQ(silent.Connections(), 1) << "the fifth candidate was tried before the probe gave up";
  EXPECT_EQ(probe->Index(), 5);
}

TEST_F(HostProbeTest, SkippedCandidatesAreLeftOutAndWithNoneLeftTheProbeEndsInsideStart) {
  auto probe = Start({"#one", "127.0.0.1", "#two", "::1"}, {.port = testing::RefusingPort()});
  EXPECT_EQ(probe->Candidates(), (std::vector<std::string>{"127.0.0.1", "::1"}));
  RunUntilDecided();

  auto empty_outcome = std::make_shared<Outcome>();
  outcome_ = empty_outcome;
  auto none_left = Start({"#one", "#two"}, {});
  EXPECT_EQ(empty_outcome->exhausted, 1);
  EXPECT_TRUE(none_left->Candidates().empty());
}

}  // namespace
}  // namespace varrowick::livelink
