#pragma once
// The development host: the other end of the live link, on the loopback address unless told to listen
// on another. It answers every connection on the probe port with the identity byte, keeps the stream
// connections the application opens, and sends a markup file as one frame when asked (Send) and again
// whenever the file changes. In datagram mode it neither answers the probe nor accepts connections, so the
// application falls back to datagrams; it then sends each frame as datagrams to the datagram port.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "livelink/sockets/wire_constants.h"

namespace varrowick::devhost {

struct DevHostOptions {
  std::filesystem::path file{};
  // Unset: the page class the markup names (x:Class).
  std::optional<std::string> record_name{};
  // The record's extra text: the properties the page update resets, separated by commas.
  std::string extra_text{};
  // The address the probe and stream ports listen on: a numeric IPv4 or IPv6 address.
  std::string listen_address = "127.0.0.1";
  // 0: a free port.
  std::uint16_t probe_port = livelink::ProbePort;
  std::uint16_t stream_port = livelink::LinkPort;
  std::uint16_t datagram_port = livelink::DatagramPort;
  bool datagrams = false;
  std::chrono::milliseconds watch_interval{250};
  std::size_t datagram_size = 16384;
  // Status lines (listening, connections, what was sent, failures); called from any thread.
  std::function<void(const std::string&)> report{};
};

// Whether `address` is a numeric IPv4 or IPv6 address, as the listen address must be.
bool is_ip_address(std::string_view address);

class DevHost {
 public:
  // Binds its ports on the listen address and starts serving; throws std::invalid_argument when the
  // listen address is not an IP address, and another exception when a port cannot be bound.
  explicit DevHost(DevHostOptions options);
  ~DevHost();
  DevHost(const DevHost&) = delete;
  DevHost& operator=(const DevHost&) = delete;

  // The bound ports (0 in datagram mode).
  std::uint16_t ProbePort() const;
  std::uint16_t stream_port() const;
  // Stream connections open now.
  std::size_t connection_count() const;

  // Reads the file and sends it as a frame to every stream connection, or as datagrams. Throws
  // std::runtime_error when the file cannot be made into a frame; returns what was sent.
  std::string send();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace varrowick::devhost
