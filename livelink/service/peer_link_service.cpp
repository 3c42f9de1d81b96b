/*
 * Runs the live link from probing to applied frames. The probe either finds a host, and then
 * Connect, BeginRead and OnRead form a receive loop, or runs out of candidates, and then
 * open_datagram_client, begin_datagram and OnDatagram form a similar one. Both loops feed the one
 * parser, whose complete frames go through OnFrameReceived to the main thread. Work that finishes
 * later holds the service weakly, so it ends quietly once the service is gone. Failures are logged
 * and lead either to another attempt after the pause or to the Stopped state.
 */
#include "livelink/service/peer_link_service.h"

#include <functional>
#include <mutex>

#include "livelink/service/ui_dispatch.h"
#include "livelink/sockets/link_hosts.h"
#include "livelink/start/exception_text.h"
#include "livelink/start/link_log.h"
#include "platform/tasks/auto_reset_event.h"
#include "platform/tasks/delay.h"

namespace varrowick::livelink {
namespace {

using platform::tasks::Task;

struct InstanceHolder {
  std::mutex mutex;
  // Runs on the first Instance call, not here, so a service installed before that prevents a
  // default one from being made.
  std::function<std::shared_ptr<PeerLinkService>()> factory = [] { return PeerLinkService::create(); };
  std::shared_ptr<PeerLinkService> instance;
};

InstanceHolder& instance_holder() {
  // Never destroyed: the link lives until the process ends, and its sockets must not be torn down
  // after the worker threads that serve them.
  static InstanceHolder& holder = *new InstanceHolder();
  return holder;
}

// Blocks until `task` has finished or `limit` has passed; true when it has finished.
bool finishes_within(const Task<void>& task, std::chrono::milliseconds limit) {
  // Shared with the callback, which may run after a timed-out wait has returned and this
  // function's locals are gone.
  auto finished = std::make_shared<platform::tasks::AutoResetEvent>();
  task.on_finished([finished] { finished->set(); });
  // The second test catches a task that finishes just as the wait runs out.
  return finished->wait_for(limit) || task.is_completed();
}

// Puts a line break before a line only when text precedes it: "a", "b", "", "" gives a, break, b
// and two more breaks.
std::string join_lines(const std::array<std::string_view, 4>& lines) {
  std::string text;
  for (auto line : lines) {
    if (!text.empty()) {
      text += '\n';
    }
    text += line;
  }
  return text;
}

// Takes an exception pointer, so it serves both a caught error and the stored error of a failed
// task.
void Report(const std::string& what, const std::exception_ptr& error) {
  LinkLog::Write(what + ": " + ExceptionText(error));
}

}  // namespace

std::shared_ptr<PeerLinkService> PeerLinkService::Instance() {
  auto& holder = instance_holder();
  std::lock_guard lock(holder.mutex);
  if (!holder.instance) {
    // Made under the lock, so the factory must not call Instance itself: the mutex is not
    // recursive. If the factory throws, the holder stays empty and the next call tries again.
    holder.instance = holder.factory();
  }
  return holder.instance;
}

void PeerLinkService::InstallInstance(const std::shared_ptr<PeerLinkService>& service) {
  auto& holder = instance_holder();
  std::lock_guard lock(holder.mutex);
  // The factory is replaced too, so after a null service is installed Instance keeps returning
  // null instead of making a default one.
  holder.factory = [service] { return service; };
  holder.instance = service;
}

void PeerLinkService::StartWithHost(const std::string& host) {
  InstallInstance(create(host));
}

std::shared_ptr<PeerLinkService> PeerLinkService::create(const std::optional<std::string>& host,
                                                         PeerLinkOptions options) {
  // The constructor is private, which rules out make_shared. The shared owner must exist before
  // the probe starts, as the actions and weak_from_this depend on it.
  std::shared_ptr<PeerLinkService> service(new PeerLinkService(host, std::move(options)));
  // The probe's actions hold the service weakly: a service that is let go stops.
  std::weak_ptr<PeerLinkService> weak = service;
  service->probe_ = HostProbe::Start(
      service->candidates_,
      [weak](const std::string& found) {
        if (auto self = weak.lock()) {
          self->SetHost(found);
        }
      },
      [weak] {
        if (auto self = weak.lock()) {
          self->ListenForDatagrams();
        }
      },
      service->options_.probe);
  return service;
}

PeerLinkService::PeerLinkService(const std::optional<std::string>& host, PeerLinkOptions options)
    : receive_buffer_(std::make_shared<std::vector<std::uint8_t>>(kReceiveBufferLength)),
      default_host_(named_development_host().value_or(std::string(kDefaultHost))),
      options_(std::move(options)) {
  // A plain this is enough here, since the subscription sits in a member and goes with the
  // service.
  parser_.Received.subscribe(
      [this](PeerFrameParser& sender, PeerFrameEventArgs& args) { OnFrameReceived(sender, args); });
  candidates_.push_back(host.value_or(default_host_));
  candidates_.insert(candidates_.end(), kFurtherHosts.begin(), kFurtherHosts.end());
}

PeerLinkService::~PeerLinkService() {
  if (client_) {
    client_->close();
  }
  if (auto datagrams = datagram_client_.lock()) {
    datagrams->close();
  }
}

void PeerLinkService::SetHost(const std::string& host) {
  // Stored before connecting, because reconnects and log lines take the host from here.
  current_host_ = host;
  Connect(host);
}

void PeerLinkService::Connect(const std::string& host) {
  try {
    if (client_) {
      client_->close();
    }
    client_ = std::make_shared<LinkTcpClient>();
    LinkLog::Write("connecting to " + host);
    auto connected = client_->connect_async(host, options_.link_port);
    // Blocks the calling thread for at most the connect wait. With the default 20 ms, a refusal
    // after 5 ms ends the stream link here, while one after 200 ms comes too late for this test
    // and is left to the read. Reconnects pass through here as well, so the same rule holds for
    // them.
    if (finishes_within(connected, options_.connect_wait) && connected.is_faulted()) {
      Report("the stream link to " + host + " stops", connected.exception());
      state_ = LinkState::Stopped;
      return;
    }
    // Also when the connect still runs: the read below starts as soon as it opens.
    LinkLog::Write("connected to " + host);
    state_ = LinkState::Streaming;
    current_reader_ = client_->make_reader();
    BeginRead(current_reader_, 0);
  } catch (...) {
    // Reached when starting the connect or making the reader throws; BeginRead handles its own
    // errors.
    Report("the stream link to " + host + " stops", std::current_exception());
    state_ = LinkState::Stopped;
  }
}

void PeerLinkService::BeginRead(const std::shared_ptr<SocketReader>& reader, std::size_t offset) {
  try {
    // An offset at the buffer's end would leave a receive of length 0, so it wraps: 102400 becomes
    // 0 and the whole buffer is free again.
    if (offset >= receive_buffer_->size()) {
      offset = 0;
    }
    reader->BeginReceive(
        receive_buffer_, offset, receive_buffer_->size() - offset, 0,
        [weak = weak_from_this()](const std::shared_ptr<PendingReceive>& pending) {
          if (auto self = weak.lock()) {
            self->OnRead(pending);
          }
        },
        offset);
  } catch (...) {
    Report("cannot read from " + current_host_, std::current_exception());
    schedule_reconnect();
  }
}

void PeerLinkService::OnRead(const std::shared_ptr<PendingReceive>& pending) {
  try {
    const std::size_t count = current_reader_->EndReceive(pending);
    LinkLog::Write("read " + std::to_string(count) + " bytes");
    // On a stream, zero bytes means that the peer has ended the connection, not that data is late.
    if (count == 0) {
      LinkLog::Write(current_host_ + " closed the connection");
      schedule_reconnect();
      return;
    }
    // The next receive begins only once the parser has taken every byte of this one.
    parser_.Feed(*receive_buffer_, count);
    // Keep this last: a receive that completes at once may run the next OnRead inside this call,
    // overwriting the buffer.
    BeginRead(current_reader_, 0);
  } catch (...) {
    Report("reading from " + current_host_ + " failed", std::current_exception());
    schedule_reconnect();
  }
}

void PeerLinkService::schedule_reconnect() {
  platform::tasks::delay(options_.reconnect_pause).on_finished([weak = weak_from_this()] {
    if (auto self = weak.lock()) {
      // The host is read when the pause ends, and Connect closes the failed client before making a
      // new one.
      self->Connect(self->current_host_);
    }
  });
}

void PeerLinkService::ListenForDatagrams() {
  LinkLog::Write(join_lines(kDatagramNotice));
  try {
    open_datagram_client();
  } catch (...) {
    // A failed first bind is final; only a client that was already receiving is replaced after a
    // pause.
    Report("cannot listen for datagrams", std::current_exception());
    state_ = LinkState::Stopped;
  }
}

void PeerLinkService::open_datagram_client() {
  auto client = std::make_shared<LinkUdpClient>(options_.datagram_port);
  // This weak reference does not keep the client alive; the receive begun below does, by carrying
  // it as its state.
  datagram_client_ = client;
  // With port 0 the system chooses, so the real port is asked of the socket. It is stored before
  // the state, so whoever sees ListeningForDatagrams also finds the port.
  listening_port_ = client->local_endpoint().port();
  state_ = LinkState::ListeningForDatagrams;
  begin_datagram(client);
}

void PeerLinkService::begin_datagram(const std::shared_ptr<LinkUdpClient>& client) {
  client->BeginReceive(
      [weak = weak_from_this()](const std::shared_ptr<PendingReceive>& pending) {
        if (auto self = weak.lock()) {
          self->OnDatagram(pending);
        }
      },
      client);
}

void PeerLinkService::OnDatagram(const std::shared_ptr<PendingReceive>& pending) {
  auto client = std::any_cast<std::shared_ptr<LinkUdpClient>>(pending->async_state());
  try {
    LinkEndpoint sender("0.0.0.0", options_.datagram_port);
    const auto bytes = client->EndReceive(pending, sender);
    // The client listens on loopback only; a sender from elsewhere is refused all the same.
    if (sender.is_loopback()) {
      parser_.Feed(bytes, bytes.size());
    } else {
      LinkLog::Write("refused a datagram from " + sender.address());
    }
    // Also after a refused datagram, which must not end the listening.
    begin_datagram(client);
  } catch (...) {
    Report("receiving datagrams failed", std::current_exception());
    // Closed before the pause so that the port can be bound again. An error thrown by the parser
    // or its subscribers leads here too.
    client->close();
    platform::tasks::delay(options_.reconnect_pause).on_finished([weak = weak_from_this()] {
      if (auto self = weak.lock()) {
        try {
          // One attempt for each failure: if binding fails now, listening ends. With datagram port
          // 0 the new client may get a different port.
          self->open_datagram_client();
        } catch (...) {
          Report("datagram listening ends", std::current_exception());
          self->state_ = LinkState::Stopped;
        }
      }
    });
  }
}

void PeerLinkService::OnFrameReceived(PeerFrameParser&, PeerFrameEventArgs& args) {
  // The action runs later, so it takes its own copy of Records instead of referring to args.
  UiDispatch::RunOnUiThread([weak = weak_from_this(), records = args.Records] {
    auto self = weak.lock();
    if (!self || !records) {
      return;
    }
    // Errors stop here, so a frame that cannot be applied neither disturbs the main loop nor ends
    // the link.
    try {
      self->options_.apply_frame(*records);
    } catch (...) {
      Report("applying a frame failed", std::current_exception());
    }
  });
}

}  // namespace varrowick::livelink
