#pragma once
// Which of a host's resolved addresses the link may connect to. A name other than the named development
// host may resolve to more than this machine ("localhost" in a hosts file that says otherwise), so only
// its loopback addresses are kept.

#include <boost/asio/ip/tcp.hpp>
#include <string_view>
#include <vector>

namespace varrowick::livelink::detail {

// Every address for the named development host; the loopback addresses, in order, for any other host.
std::vector<boost::asio::ip::tcp::endpoint> reachable_endpoints(
    const boost::asio::ip::tcp::resolver::results_type& results, std::string_view host);

}  // namespace varrowick::livelink::detail
