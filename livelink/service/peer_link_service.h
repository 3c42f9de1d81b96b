#pragma once
// The live page-update link, one per process. It looks for the development host among its candidate
// hosts, reads the host's stream connection into the frame parser and reconnects after a pause when the
// connection fails; when no host answers, it listens for frames as datagrams from this machine instead.
// Complete frames are posted to the main thread, in order, and applied there. It never sends anything.
//
// The probe and its actions run on the main thread; receives, the parser and reconnections run on
// worker threads, one receive outstanding at a time, so the parser and the receive buffer take no lock.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "livelink/frames/peer_frame_parser.h"
#include "livelink/probe/host_probe.h"
#include "livelink/service/peer_link_options.h"
#include "livelink/sockets/link_tcp_client.h"
#include "livelink/sockets/link_udp_client.h"
#include "livelink/sockets/pending_receive.h"
#include "livelink/sockets/socket_reader.h"

namespace varrowick::livelink {

enum class LinkState { Probing, Streaming, Stopped, ListeningForDatagrams };

class PeerLinkService : public std::enable_shared_from_this<PeerLinkService> {
 public:
  static constexpr std::size_t kReceiveBufferLength = 102400;
  // The first candidate when no host is given, unless the user names one in DevelopmentHostVariable.
  static constexpr std::string_view kDefaultHost = "localhost";
  // The candidates after the first; the two spare places are skipped by the probe.
  static constexpr std::array<std::string_view, 4> kFurtherHosts = {"127.0.0.1", "::1", "#spare", "#spare"};
  // Written to the link's log, one line each, when the link falls back to datagrams.
  static constexpr std::array<std::string_view, 4> kDatagramNotice = {
      "No development host answered the probe.", "Listening for page frames as datagrams instead.",
      "Only senders on this machine are heard.",
      "Start the development host with --datagrams to send to this port."};

  // The process's link service, made (and so started) on first use; concurrent first users get the same
  // one.
  static std::shared_ptr<PeerLinkService> Instance();
  // Makes Instance give `service` from now on.
  static void InstallInstance(const std::shared_ptr<PeerLinkService>& service);
  // Starts a link service whose first candidate is `host` and installs it.
  static void StartWithHost(const std::string& host);

  // Makes a link service and starts probing at once. Without a host, the first candidate is the host
  // named in DevelopmentHostVariable, or DefaultHost.
  static std::shared_ptr<PeerLinkService> create(const std::optional<std::string>& host = std::nullopt,
                                                 PeerLinkOptions options = {});

  PeerLinkService(const PeerLinkService&) = delete;
  PeerLinkService& operator=(const PeerLinkService&) = delete;
  // Closes its sockets.
  ~PeerLinkService();

  // The probe's found action: remembers the host and connects to it.
  void SetHost(const std::string& host);
  // Replaces the stream connection by a new one to `host` and reads it. A connect that fails within
  // the connect wait stops the stream link for good; any later failure reconnects after the pause.
  void Connect(const std::string& host);
  void BeginRead(const std::shared_ptr<SocketReader>& reader, std::size_t offset);
  void OnRead(const std::shared_ptr<PendingReceive>& pending);
  // The probe's exhausted action: listens for datagrams on the datagram port of the loopback address.
  void ListenForDatagrams();
  void OnDatagram(const std::shared_ptr<PendingReceive>& pending);
  // Posts the frame's records to the main thread, where the frame is applied; returns at once.
  void OnFrameReceived(PeerFrameParser& sender, PeerFrameEventArgs& args);

  // The one parser; its subscribers run on the receiving worker thread, and one that throws makes the
  // stream link reconnect.
  PeerFrameParser& parser() { return parser_; }
  LinkState state() const { return state_.load(); }
  const std::vector<std::string>& Candidates() const { return candidates_; }
  // The port the datagram client is bound to; 0 before the link listens for datagrams.
  std::uint16_t listening_port() const { return listening_port_.load(); }

 private:
  PeerLinkService(const std::optional<std::string>& host, PeerLinkOptions options);

  // Reconnects after the pause, from a worker thread, never from inside the failing call.
  void schedule_reconnect();
  // Binds a new datagram client and begins receiving on it; throws when it cannot bind.
  void open_datagram_client();
  void begin_datagram(const std::shared_ptr<LinkUdpClient>& client);

  PeerFrameParser parser_;
  ReceiveBuffer receive_buffer_;
  std::shared_ptr<HostProbe> probe_;
  std::string current_host_;
  std::shared_ptr<SocketReader> current_reader_;
  std::string default_host_;
  PeerLinkOptions options_;
  std::vector<std::string> candidates_;
  std::shared_ptr<LinkTcpClient> client_;
  // Only to close it when the service goes; the receive under way owns the client.
  std::weak_ptr<LinkUdpClient> datagram_client_;
  std::atomic<LinkState> state_{LinkState::Probing};
  std::atomic<std::uint16_t> listening_port_{0};
};

}  // namespace varrowick::livelink
