// Which hosts, addresses and senders the link accepts: this machine only, unless the user names a host.

#include "livelink/sockets/link_hosts.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "livelink/sockets/detail/reachable_endpoints.h"
#include "livelink/sockets/link_udp_client.h"

namespace varrowick::livelink {
namespace {

TEST(LinkHostsTest, OnlyLoopbackHostsArePermittedUnlessTheUserNamesOne) {
  struct Case {
    const char* host;
    bool loopback;
    bool permitted;
  };
  // The two flags differ for "localhost": it is a name and not an address, so it fails the
  // loopback test, yet it is permitted. The whole 127 block counts as loopback, also when written
  // as an IPv4-mapped IPv6 address. The unspecified addresses and the empty text are refused.
  const Case cases[] = {
      {"127.0.0.1", true, true},          {"127.8.9.10", true, true},       {"::1", true, true},
      {"::ffff:127.0.0.1", true, true},   {"localhost", false, true},       {"192.0.2.7", false, false},
      {"198.51.100.20", false, false},    {"0.0.0.0", false, false},        {"::", false, false},
      {"::ffff:192.0.2.7", false, false}, {"devbox.example", false, false}, {"", false, false},
  };
  // The table holds only while no host is named, so a value inherited from the surrounding
  // environment has to go first.
  unsetenv(std::string(kDevelopmentHostVariable).c_str());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(is_loopback_address(c.host), c.loopback);
    EXPECT_EQ(is_permitted_host(c.host), c.permitted);
  }

  setenv(std::string(kDevelopmentHostVariable).c_str(), "devbox.example", 1);
  EXPECT_EQ(named_development_host(), "devbox.example");
  EXPECT_TRUE(is_permitted_host("devbox.example"));
  // Naming one host opens the link to that host alone.
  EXPECT_FALSE(is_permitted_host("192.0.2.7"));
  // A variable that is set but empty counts as no host named.
  setenv(std::string(kDevelopmentHostVariable).c_str(), "", 1);
  EXPECT_EQ(named_development_host(), std::nullopt);
  // The environment belongs to the whole process, so a value left here would reach the tests that
  // run later.
  unsetenv(std::string(kDevelopmentHostVariable).c_str());
}

TEST(LinkHostsTest, ALookUpKeepsOnlyTheLoopbackAddressesUnlessTheHostIsTheNamedOne) {
  using boost::asio::ip::make_address;
  using boost::asio::ip::tcp;
  using Endpoints = std::vector<tcp::endpoint>;
  // What a hosts file that also gives localhost another machine's address resolves to. Only data: no
  // address here is contacted.
  const tcp::endpoint elsewhere(make_address("192.0.2.7"), 53032);
  const tcp::endpoint v4(make_address("127.0.0.1"), 53032);
  const tcp::endpoint v6(make_address("::1"), 53032);
  const Endpoints looked_up = {elsewhere, v4, v6};
  struct Case {
    const char* named;  // the named development host, or none
    const char* host;
    Endpoints kept;
  };
  for (const auto& c : {Case{nullptr, "localhost", {v4, v6}}, Case{"devbox.example", "localhost", {v4, v6}},
                        Case{"devbox.example", "devbox.example", looked_up}}) {
    SCOPED_TRACE(c.host);
    if (c.named != nullptr) {
      setenv(std::string(kDevelopmentHostVariable).c_str(), c.named, 1);
    } else {
      unsetenv(std::string(kDevelopmentHostVariable).c_str());
    }
    // Builds a resolver result straight from the endpoints, so the test needs no name service.
    const auto results =
        tcp::resolver::results_type::create(looked_up.begin(), looked_up.end(), c.host, "53032");
    EXPECT_EQ(detail::reachable_endpoints(results, c.host), c.kept);
  }
  unsetenv(std::string(kDevelopmentHostVariable).c_str());
}

TEST(LinkHostsTest, TheDatagramClientListensOnTheLoopbackAddressOnly) {
  // Port 0 lets the system choose a free port, and the client must then report the port it really
  // got.
  LinkUdpClient client(0);
  EXPECT_EQ(client.local_endpoint().address(), "127.0.0.1");
  EXPECT_TRUE(client.local_endpoint().is_loopback());
  EXPECT_NE(client.local_endpoint().port(), 0);
}

}  // namespace
}  // namespace varrowick::livelink
