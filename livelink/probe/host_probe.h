#pragma once
// Finds the development host. It tries candidate hosts one after the other: a candidate is found when a
// connection to it on the probe port opens within the connect limit and the first byte it sends, within
// the answer limit, is PeerIdentityByte. The first candidate found goes to the found action; when every
// candidate has failed, the exhausted action runs instead. Each action runs once at most, on the thread
// that started the probe (the main thread); the answer is waited for on a worker thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "livelink/sockets/pending_receive.h"
#include "livelink/sockets/socket_reader.h"
#include "livelink/sockets/wire_constants.h"
#include "platform/tasks/auto_reset_event.h"
#include "platform/tasks/task.h"

namespace varrowick::livelink {

class LinkTcpClient;

struct ProbeLimits {
  std::uint16_t port = ProbePort;
  std::chrono::milliseconds connect{500};
  std::chrono::milliseconds answer{1000};
};

class HostProbe : public std::enable_shared_from_this<HostProbe> {
 public:
  using FoundAction = std::function<void(const std::string& host)>;
  using ExhaustedAction = std::function<void()>;

  // Candidates that start with this are left out (spare places in a list of hosts).
  static constexpr std::string_view kSkipMarker = "#";
  static bool is_skipped(std::string_view candidate);

  // Keeps the candidates that are not skipped and starts probing at once: the first attempt's
  // synchronous steps run before Start returns, so with no candidate left the exhausted action has
  // already run. The probe keeps itself alive until one of its actions has run.
  static std::shared_ptr<HostProbe> Start(std::vector<std::string> candidates, FoundAction on_found,
                                          ExhaustedAction on_exhausted, ProbeLimits limits = {});

  HostProbe(const HostProbe&) = delete;
  HostProbe& operator=(const HostProbe&) = delete;

  const std::vector<std::string>& Candidates() const { return candidates_; }
  // Position of the candidate being tried; -1 before the first.
  std::int32_t Index() const { return index_.load(); }

  // One attempt on the next candidate, then the attempts after it.
  platform::tasks::Task<void> ProbeAsync();

 private:
  // What one attempt holds while its answer is awaited.
  struct Attempt;

  HostProbe(std::vector<std::string> candidates, FoundAction on_found, ExhaustedAction on_exhausted,
            ProbeLimits limits);

  // On a worker: whether the connect won the race against the connect limit, without error.
  static bool connected(const platform::tasks::Task<void>& connect, std::size_t first,
                        const std::string& candidate);
  // Begins reading the candidate's one-byte answer and starts the answer limit; whichever ends first
  // releases AnswerSignal.
  void begin_answer(const LinkTcpClient& client, const std::shared_ptr<Attempt>& attempt);
  void OnAnswer(const std::shared_ptr<PendingReceive>& pending, SocketReader& reader, const Attempt& attempt);
  // Blocks a worker until AnswerSignal is released.
  platform::tasks::Task<bool> WaitAsync();
  bool Wait();

  std::vector<std::string> candidates_;
  ExhaustedAction on_exhausted_;
  FoundAction on_found_;
  // Written on a worker before AnswerSignal is released, read after the wait has returned.
  std::string found_host_;
  platform::tasks::AutoResetEvent answer_signal_;
  std::atomic<std::int32_t> index_{-1};
  ProbeLimits limits_;
  std::shared_ptr<Attempt> current_attempt_;
};

}  // namespace varrowick::livelink
