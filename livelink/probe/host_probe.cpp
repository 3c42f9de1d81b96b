#include "livelink/probe/host_probe.h"

#include "livelink/sockets/link_tcp_client.h"
#include "livelink/start/exception_text.h"
#include "livelink/start/link_log.h"
#include "platform/tasks/cancellation.h"
#include "platform/tasks/delay.h"
#include "platform/tasks/when_any.h"
#include "platform/tasks/worker.h"

namespace varrowick::livelink {

using platform::tasks::Task;

namespace {

// How long past its answer limit a wait for an answer gives up on the worker threads.
constexpr std::chrono::milliseconds kWaitBackstop{1000};

}  // namespace

struct HostProbe::Attempt {
  explicit Attempt(std::string text) : candidate(std::move(text)) {}

  std::string candidate;
  // The answer's one byte. Each attempt reads into its own, so a late answer of an attempt that has
  // timed out cannot overwrite the next attempt's.
  ReceiveBuffer answer = std::make_shared<std::vector<std::uint8_t>>(1);
  platform::tasks::CancellationSource answer_limit;
  // The answer and the answer limit race; the first to set this decides the attempt and releases the
  // signal, so every attempt releases it exactly once and no release is left over for the next one.
  std::atomic<bool> decided{false};
};

bool HostProbe::is_skipped(std::string_view candidate) {
  return candidate.starts_with(kSkipMarker);
}

std::shared_ptr<HostProbe> HostProbe::Start(std::vector<std::string> candidates, FoundAction on_found,
                                            ExhaustedAction on_exhausted, ProbeLimits limits) {
  std::shared_ptr<HostProbe> probe(
      new HostProbe(std::move(candidates), std::move(on_found), std::move(on_exhausted), limits));
  auto probing = probe->ProbeAsync();
  probing.on_finished([probing] {
    if (auto error = probing.exception()) {
      LinkLog::Write("the host probe failed: " + ExceptionText(error));
    }
  });
  return probe;
}

HostProbe::HostProbe(std::vector<std::string> candidates, FoundAction on_found, ExhaustedAction on_exhausted,
                     ProbeLimits limits)
    : on_exhausted_(std::move(on_exhausted)), on_found_(std::move(on_found)), limits_(limits) {
  for (auto& candidate : candidates) {
    if (!is_skipped(candidate)) {
      candidates_.push_back(std::move(candidate));
    }
  }
}

Task<void> HostProbe::ProbeAsync() {
  // The probe lives until its last attempt has decided, whoever else still holds it.
  auto self = shared_from_this();
  const std::int32_t index = ++index_;
  if (index > static_cast<std::int32_t>(candidates_.size()) - 1) {
    on_exhausted_();
    co_return;
  }
  const std::string candidate = candidates_[static_cast<std::size_t>(index)];
  LinkLog::Write("probing " + candidate);

  std::shared_ptr<LinkTcpClient> client;
  bool try_next = false;
  try {
    client = std::make_shared<LinkTcpClient>();
    auto connect = client->connect_async(candidate, limits_.port);
    auto connect_limit = platform::tasks::delay(limits_.connect);
    auto race = platform::tasks::when_any(connect, connect_limit);
    const std::size_t first = co_await race;
    // (A lambda made inside a co_await expression is destroyed twice by gcc 12: name it first.)
    auto decide = [connect, first, candidate] { return connected(connect, first, candidate); };
    auto decision = platform::tasks::run_on_worker(std::move(decide));
    const bool connected = co_await decision;
    if (connected) {
      try {
        begin_answer(*client, std::make_shared<Attempt>(candidate));
        auto answered = WaitAsync();
        co_await answered;
      } catch (...) {
        LinkLog::Write(candidate + ": " + ExceptionText(std::current_exception()));
      }
    }
    // A connect still running after the race is abandoned with the client.
    client->close();
    client.reset();
    if (found_host_.empty()) {
      LinkLog::Write(candidate + " did not answer");
      try_next = true;
    } else {
      on_found_(found_host_);
    }
  } catch (...) {
    LinkLog::Write(candidate + ": " + ExceptionText(std::current_exception()));
    if (client) {
      client->close();
    }
    try_next = true;
  }
  if (try_next) {
    auto next = ProbeAsync();
    co_await next;
  }
}

bool HostProbe::connected(const Task<void>& connect, std::size_t first, const std::string& candidate) {
  if (first != 0) {
    LinkLog::Write(candidate + ": no connection within the connect limit");
    return false;
  }
  if (auto error = connect.exception()) {
    LinkLog::Write(candidate + ": " + ExceptionText(error));
    return false;
  }
  return true;
}

void HostProbe::begin_answer(const LinkTcpClient& client, const std::shared_ptr<Attempt>& attempt) {
  current_attempt_ = attempt;
  auto reader = client.make_reader();
  reader->BeginReceive(
      attempt->answer, 0, 1, 0,
      [self = shared_from_this(), attempt, reader](const std::shared_ptr<PendingReceive>& pending) {
        attempt->answer_limit.cancel();
        if (!attempt->decided.exchange(true)) {
          self->OnAnswer(pending, *reader, *attempt);
        }
      },
      attempt->candidate);
  auto limit = platform::tasks::delay(limits_.answer, attempt->answer_limit.token());
  limit.on_finished([self = shared_from_this(), attempt, limit] {
    // Only a limit that ran out (neither cancelled by the answer nor failed) decides.
    if (!limit.is_faulted() && !attempt->decided.exchange(true)) {
      self->answer_signal_.set();
    }
  });
}

void HostProbe::OnAnswer(const std::shared_ptr<PendingReceive>& pending, SocketReader& reader,
                         const Attempt& attempt) {
  try {
    const auto& candidate = std::any_cast<const std::string&>(pending->async_state());
    if (reader.EndReceive(pending) == 1 && (*attempt.answer)[0] == PeerIdentityByte) {
      found_host_ = candidate;
    }
  } catch (...) {
    LinkLog::Write(attempt.candidate + ": " + ExceptionText(std::current_exception()));
  }
  answer_signal_.set();
}

Task<bool> HostProbe::WaitAsync() {
  return platform::tasks::run_on_worker([self = shared_from_this()] { return self->Wait(); });
}

bool HostProbe::Wait() {
  if (answer_signal_.wait_for(limits_.answer + kWaitBackstop)) {
    return true;
  }
  // Nothing decided the attempt long after its answer limit: the worker threads have stopped, the
  // process is ending. Decide it here, or take the release of whoever decided it just now.
  if (current_attempt_->decided.exchange(true)) {
    answer_signal_.wait();
  }
  return true;
}

}  // namespace varrowick::livelink
