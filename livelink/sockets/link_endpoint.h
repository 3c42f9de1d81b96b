#pragma once
// An address and a port: where a datagram came from.

#include <cstdint>
#include <string>

namespace varrowick::livelink {

class LinkEndpoint {
 public:
  LinkEndpoint() = default;
  LinkEndpoint(std::string address, std::uint16_t port) : address_(std::move(address)), port_(port) {}

  const std::string& address() const { return address_; }
  std::uint16_t port() const { return port_; }
  bool is_loopback() const;

 private:
  std::string address_ = "0.0.0.0";
  std::uint16_t port_ = 0;
};

}  // namespace varrowick::livelink
