/*
 * Builds the server's base addresses from the environment and decides whether an address may carry
 * a password. That takes https, or plain http to this same machine, judged from the address text
 * without any name lookup.
 */
#include "core/data/server_protocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace varrowick::server_protocol {
namespace {

std::string lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char matters, as tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

// The host of an address "<scheme>://<authority>...": between the user information and the port.
std::string host_of(std::string_view address) {
  // Relies on the caller having found "://". Cutting at the path first keeps an @ in the path from
  // counting as user information: user@Host:80/a@b gives host.
  auto authority = address.substr(address.find("://") + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  if (authority.starts_with('[')) {
    auto close = authority.find(']');
    return close == std::string_view::npos ? std::string() : std::string(authority.substr(1, close - 1));
  }
  return lower(authority.substr(0, authority.find(':')));
}

bool is_loopback_host(const std::string& host) {
  in_addr v4{};
  in6_addr v6{};
  if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
    return IN6_IS_ADDR_LOOPBACK(&v6);
  }
  return host == "localhost";
}

}  // namespace

bool keeps_passwords_private(std::string_view base_address) {
  const auto separator = base_address.find("://");
  if (separator == std::string_view::npos) {
    return false;
  }
  const std::string scheme = lower(base_address.substr(0, separator));
  return scheme == "https" || (scheme == "http" && is_loopback_host(host_of(base_address)));
}

InsecureSignInError::InsecureSignInError(const std::string& base_address)
    : std::runtime_error("sign-in refused: " + base_address +
                         " is a plain http address of another machine, so the password would travel "
                         "unencrypted; use an https:// server address") {}

ServerAddresses ServerAddresses::from_environment() {
  std::string root = kDefaultServerUrl;
  if (const char* configured = std::getenv(kServerUrlVariable);
      configured != nullptr && configured[0] != '\0') {
    root = configured;
    // Lets a configured address end in slashes or not with the same outcome; the empty test
    // protects back() when the value is slashes only.
    while (!root.empty() && root.back() == '/') {
      root.pop_back();
    }
  }
  return ServerAddresses{root + kItemBaseSuffix, root + kSignInBaseSuffix};
}

}  // namespace varrowick::server_protocol
