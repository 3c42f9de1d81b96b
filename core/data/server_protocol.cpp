#include "core/data/server_protocol.h"

#include <cstdlib>

namespace varrowick::server_protocol {

ServerAddresses ServerAddresses::FromEnvironment() {
  std::string root = DefaultServerUrl;
  if (const char* configured = std::getenv(ServerUrlVariable);
      configured != nullptr && configured[0] != '\0') {
    root = configured;
    while (!root.empty() && root.back() == '/') {
      root.pop_back();
    }
  }
  return ServerAddresses{root + ItemBaseSuffix, root + SignInBaseSuffix};
}

}  // namespace varrowick::server_protocol
