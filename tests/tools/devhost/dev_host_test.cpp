// The development host against the real link service on loopback and free ports: the probe finds it,
// the markup file arrives as a frame when asked and again when it changes, over the stream or as
// datagrams; and it serves on the loopback address it is told to listen on.

#include "tools/devhost/dev_host.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "livelink/service/peer_link_service.h"
#include "platform/tasks/main_loop.h"
#include "tools/devhost/markup_frame.h"

namespace varrowick::devhost {
namespace {

using namespace std::chrono_literals;
using livelink::LinkState;
using livelink::PeerFrameRecord;
using livelink::PeerFrameRecords;
using livelink::PeerLinkService;
using platform::tasks::MainLoop;

// A free loopback port on which nothing listens.
std::uint16_t unused_port() {
  // The system picks the port; it is read before `scratch` is destroyed, which then closes the
  // listener.
  DevHost scratch({.probe_port = 0, .stream_port = 0});
  return scratch.ProbePort();
}

// Gives each test a folder, a link service whose frames land in received_, and a main loop to wait
// with. The file itself does not exist until Write is called.
class DevHostTest : public ::testing::Test {
 protected:
  DevHostTest() {
    folder_ = std::filesystem::temp_directory_path() /
              ("devhost-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    file_ = folder_ / "page.xml";
  }
  ~DevHostTest() override { std::filesystem::remove_all(folder_); }

  // Truncates and closes the file, so its whole text is on disk when this returns.
  void Write(const std::string& text) {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out << text;
  }

  // The callback holds received_ itself rather than the fixture, so the list lives as long as the
  // service keeps the callback.
  std::shared_ptr<PeerLinkService> Link(std::uint16_t probe_port, std::uint16_t link_port) {
    return PeerLinkService::create(
        "127.0.0.1", {.probe = {.port = probe_port},
                      .link_port = link_port,
                      .datagram_port = 0,
                      .apply_frame = [received = received_](PeerFrameRecords& records) {
                        std::lock_guard lock(received->mutex);
                        received->records.insert(received->records.end(), records.begin(), records.end());
                      }});
  }

  // Returns a copy of all records so far, which may be fewer than `count` after ten seconds or
  // more than it; callers therefore assert the size before they index.
  std::vector<PeerFrameRecord> run_until_received(std::size_t count) {
    loop_.run_until(
        [this, count] {
          std::lock_guard lock(received_->mutex);
          return received_->records.size() >= count;
        },
        10s);
    std::lock_guard lock(received_->mutex);
    return received_->records;
  }

  // The frame callback and the waiting test both take the mutex before touching the records.
  struct Received {
    std::mutex mutex;
    std::vector<PeerFrameRecord> records;
  };

  MainLoop loop_;
  std::filesystem::path folder_;
  std::filesystem::path file_;
  std::shared_ptr<Received> received_ = std::make_shared<Received>();
};

// A plain TCP connection to ::1.
class Ipv6LoopbackConnection {
 public:
  explicit Ipv6LoopbackConnection(std::uint16_t port) : descriptor_(socket(AF_INET6, SOCK_STREAM, 0)) {
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    address.sin6_port = htons(port);
    if (descriptor_ < 0 || connect(descriptor_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("cannot connect to [::1]:" + std::to_string(port));
    }
    // Without a receive timeout, a host that sends too little would hang the test instead of
    // failing it.
    const timeval patience{.tv_sec = 10, .tv_usec = 0};
    setsockopt(descriptor_, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
  }
  Ipv6LoopbackConnection(const Ipv6LoopbackConnection&) = delete;
  Ipv6LoopbackConnection& operator=(const Ipv6LoopbackConnection&) = delete;
  ~Ipv6LoopbackConnection() { close(descriptor_); }

  // Up to `count` bytes: fewer when the connection ends or stays silent for ten seconds.
  livelink::FrameBytes read(std::size_t count) const {
    livelink::FrameBytes bytes(count);
    std::size_t filled = 0;
    while (filled < count) {
      // TCP may hand over a frame in pieces, so reading goes on until the count is reached. 0
      // means the peer closed; a negative result covers the timeout.
      const auto got = recv(descriptor_, bytes.data() + filled, count - filled, 0);
      if (got <= 0) {
        break;
      }
      filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
  }

 private:
  int descriptor_;
};

// The x:Class value is what the tests expect as the record name when none is given.
const std::string kPage =
    R"(<ContentPage xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup" x:Class="Varrowick.Sample.Page"/>)";

TEST_F(DevHostTest, SendsTheFileWhenAskedAndAgainWhenItChanges) {
  Write(kPage);
  // Port 0 lets the system choose; the link is then told the real ports. The short watch interval
  // makes the change below show up soon.
  DevHost host(
      {.file = file_, .extra_text = "Title", .probe_port = 0, .stream_port = 0, .watch_interval = 20ms});
  auto link = Link(host.ProbePort(), host.stream_port());
  // A frame goes only to connections the host already has, so sending before this would reach
  // nobody.
  ASSERT_TRUE(loop_.run_until([&] { return host.connection_count() == 1; }, 10s));
  EXPECT_EQ(link->state(), LinkState::Streaming);

  host.send();
  auto records = run_until_received(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Name, "Varrowick.Sample.Page");
  EXPECT_EQ(std::string(records[0].Data.begin(), records[0].Data.end()), kPage);
  EXPECT_EQ(records[0].ExtraText, "Title");

  // The added comment changes the size too, so the host sees the change even if both writes carry
  // the same file time.
  const std::string changed = kPage + "<!-- changed -->";
  Write(changed);
  records = run_until_received(2);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(std::string(records[1].Data.begin(), records[1].Data.end()), changed);
}

TEST_F(DevHostTest, ServesOnTheAddressItIsToldToListenOn) {
  Write(kPage);
  DevHost host({.file = file_, .listen_address = "::1", .probe_port = 0, .stream_port = 0});
  // The probe port sends its identity byte as soon as a connection is accepted, without being
  // asked.
  const Ipv6LoopbackConnection probe(host.ProbePort());
  EXPECT_EQ(probe.read(1), livelink::FrameBytes{livelink::PeerIdentityByte});
  const Ipv6LoopbackConnection stream(host.stream_port());
  ASSERT_TRUE(loop_.run_until([&] { return host.connection_count() == 1; }, 10s));
  host.send();
  // The stream carries the bare frame from its first byte, so it must equal what markup_frame
  // builds from the same file.
  const auto frame = markup_frame(file_, std::nullopt, "");
  EXPECT_EQ(stream.read(frame.size()), frame);

  // In turn: nothing, a host name, a number above 255, an address with a port, a stray "::" and a
  // leading space. Names are not looked up, so even "localhost" is refused.
  for (const char* garbage : {"", "localhost", "127.0.0.256", "127.0.0.1:53031", "::1::", " ::1"}) {
    SCOPED_TRACE(garbage);
    EXPECT_FALSE(is_ip_address(garbage));
    EXPECT_THROW(DevHost({.file = file_, .listen_address = garbage, .probe_port = 0, .stream_port = 0}),
                 std::invalid_argument);
  }
  EXPECT_TRUE(is_ip_address("127.0.0.1"));
}

TEST_F(DevHostTest, InDatagramModeTheLinkFallsBackAndReceivesAFrameOfManyDatagrams) {
  std::string large = kPage;
  // The size stops at or just above 50000, more than one datagram can hold.
  while (large.size() < 50000) {
    large += "<!-- padding so the frame needs several datagrams -->";
  }
  Write(large);
  // With nothing listening on either port the link can neither probe nor connect, which makes it
  // fall back to datagrams.
  auto link = Link(unused_port(), unused_port());
  ASSERT_TRUE(loop_.run_until([&] { return link->state() == LinkState::ListeningForDatagrams; }, 10s));

  // Created only now because it needs the port the link has chosen. The number of datagrams
  // expected below follows from the default datagram_size.
  DevHost host({.file = file_, .datagram_port = link->listening_port(), .datagrams = true});
  EXPECT_EQ(host.ProbePort(), 0) << "a datagram host does not answer the probe";
  EXPECT_NE(host.send().find("4 datagrams"), std::string::npos);
  const auto records = run_until_received(1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Data.size(), large.size());
}

TEST_F(DevHostTest, AFileThatCannotBeAFrameIsRefusedWithAReason) {
  struct Case {
    const char* what;
    std::optional<std::string> content;
    std::optional<std::string> name;
  };
  // Each case has one reason to fail: the others supply a record name so that its absence cannot
  // be the cause. 1048577 is one byte more than 1024 * 1024.
  const Case cases[] = {
      {"missing file", std::nullopt, "Varrowick.Page"},
      {"empty file", "", "Varrowick.Page"},
      {"no record name", "<ContentPage/>", std::nullopt},
      {"too large", std::string(1048577, 'x'), "Varrowick.Page"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's file, so that the case without content really finds none.
    std::filesystem::remove(file_);
    if (c.content) {
      Write(*c.content);
    }
    EXPECT_THROW(markup_frame(file_, c.name, ""), std::runtime_error);
  }
  EXPECT_EQ(markup_class_name(kPage), "Varrowick.Sample.Page");
}

TEST_F(DevHostTest, AFrameBuiltInBuffersUsedBeforeEqualsOneBuiltInFreshOnes) {
  livelink::FrameBytes frame;
  livelink::FrameBytes markup;
  // The longest page comes first, so bytes or a length left over from it would show in the shorter
  // frames after it; the third page then grows the content again.
  for (const auto& page : {kPage + std::string(70000, ' '), kPage, kPage + "<!-- a little longer -->"}) {
    Write(page);
    markup_frame(frame, markup, file_, std::nullopt, "Title");
    EXPECT_EQ(frame, markup_frame(file_, std::nullopt, "Title")) << page.size() << " bytes";
  }
}

}  // namespace
}  // namespace varrowick::devhost
