#pragma once
// Which hosts the live link may reach. It reaches this machine only (loopback names and addresses),
// unless the user names a development host in the environment variable DevelopmentHostVariable.

#include <optional>
#include <string>
#include <string_view>

namespace varrowick::livelink {

inline constexpr std::string_view kDevelopmentHostVariable = "VARROWICK_DEVHOST";

// The host named in DevelopmentHostVariable; none when the variable is unset or empty.
std::optional<std::string> named_development_host();

// True for an address in 127.0.0.0/8, ::1 and IPv4-mapped loopback addresses; false for names and for
// every other address.
bool is_loopback_address(std::string_view address);

// True for "localhost", a loopback address and the named development host.
bool is_permitted_host(std::string_view host);

}  // namespace varrowick::livelink
