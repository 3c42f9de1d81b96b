#pragma once
// What the application and the development host agree on: the ports of the link and the byte with which
// the host answers the probe.

#include <cstdint>

namespace varrowick::livelink {

// The host answers every connection here with PeerIdentityByte.
inline constexpr std::uint16_t ProbePort = 53031;
// The host sends frames over a stream connection here.
inline constexpr std::uint16_t LinkPort = 53032;
// With no host found, the application listens for frames as datagrams here.
inline constexpr std::uint16_t DatagramPort = 53050;

inline constexpr std::uint8_t PeerIdentityByte = 0x56;

}  // namespace varrowick::livelink
