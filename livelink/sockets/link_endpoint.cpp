#include "livelink/sockets/link_endpoint.h"

#include "livelink/sockets/link_hosts.h"

namespace varrowick::livelink {

bool LinkEndpoint::IsLoopback() const {
  return IsLoopbackAddress(address_);
}

}  // namespace varrowick::livelink
