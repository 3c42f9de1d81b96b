/*
 * Answers from the host's text and the environment alone and resolves no names, so resolved
 * addresses need their own check. The variable is read anew on each call.
 */
#include "livelink/sockets/link_hosts.h"

#include <boost/asio/ip/address.hpp>
#include <cstdlib>

namespace varrowick::livelink {

std::optional<std::string> named_development_host() {
  const char* value = std::getenv(std::string(kDevelopmentHostVariable).c_str());
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

bool is_loopback_address(std::string_view address) {
  boost::system::error_code error;
  auto parsed = boost::asio::ip::make_address(address, error);
  if (error) {
    return false;
  }
  if (parsed.is_v6() && parsed.to_v6().is_v4_mapped()) {
    return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, parsed.to_v6()).is_loopback();
  }
  return parsed.is_loopback();
}

bool is_permitted_host(std::string_view host) {
  if (host == "localhost" || is_loopback_address(host)) {
    return true;
  }
  auto named = named_development_host();
  // Compared exactly, including upper and lower case.
  return named && *named == host;
}

}  // namespace varrowick::livelink
