/*
 * Judges an endpoint by its address alone; the port plays no part.
 */
#include "livelink/sockets/link_endpoint.h"

#include "livelink/sockets/link_hosts.h"

namespace varrowick::livelink {

bool LinkEndpoint::is_loopback() const {
  return is_loopback_address(address_);
}

}  // namespace varrowick::livelink
