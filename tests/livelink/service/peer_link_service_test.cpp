// The link service end to end against stand-in hosts on loopback and free ports: frames over the stream
// and as datagrams reach the main thread in order, the stream reconnects after the pause, a refused
// connect stops it, a failed datagram receive opens a new listener, and the application's start reaches
// the service through the start hook.

#include "livelink/service/peer_link_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "livelink/sockets/link_hosts.h"
#include "livelink/sockets/link_udp_client.h"
#include "livelink/start/page_attached_property.h"
#include "platform/log/log.h"
#include "platform/tasks/main_loop.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/services/device.h"
#include "tests/livelink/frames/frame_bytes.h"
#include "tests/livelink/support/loopback_host.h"

namespace varrowick::livelink {
namespace {

using namespace std::chrono_literals;
using platform::tasks::MainLoop;
using testing::Bytes;
using testing::ProbeAnswer;
using testing::ProbeListener;
using testing::StreamListener;
using testing::to_bytes;
using Clock = std::chrono::steady_clock;

Bytes frame(const std::string& name, Bytes data, std::string extra = "") {
  return encode_frame({.records = {{.name = name, .data = std::move(data), .extra = std::move(extra)}}});
}

Bytes frame(const std::string& name) {
  return frame(name, to_bytes("<ContentPage Title=\"" + name + "\"/>"));
}

// The frames the service applied, as the main thread saw them. Shared, so that a frame applied after a
// test has ended touches nothing of the test.
struct Applied {
  std::mutex mutex;
  std::vector<PeerFrameRecord> records;
  bool off_main_thread = false;
  int throw_first = 0;

  std::vector<std::string> names() {
    std::lock_guard lock(mutex);
    std::vector<std::string> names;
    for (const auto& record : records) {
      names.push_back(record.Name);
    }
    return names;
  }
};

constexpr std::chrono::milliseconds kPause{300};

// Options that record each applied frame in `applied`.
PeerLinkOptions recording_options(std::uint16_t probe_port, std::uint16_t link_port,
                                  const std::shared_ptr<Applied>& applied) {
  return {.probe = {.port = probe_port, .connect = 5s, .answer = 5s},
          .link_port = link_port,
          .datagram_port = 0,
          .reconnect_pause = kPause,
          .apply_frame = [applied](PeerFrameRecords& records) {
            std::lock_guard lock(applied->mutex);
            applied->off_main_thread |= !MainLoop::on_main_thread();
            if (applied->throw_first > 0) {
              --applied->throw_first;
              throw std::runtime_error("the page update failed");
            }
            applied->records.insert(applied->records.end(), records.begin(), records.end());
          }};
}

class PeerLinkServiceTest : public ::testing::Test {
 protected:
  PeerLinkOptions options(std::uint16_t probe_port, std::uint16_t link_port) {
    return recording_options(probe_port, link_port, applied_);
  }

  bool run_until_applied(std::size_t count) {
    return loop_.run_until([this, count] { return applied_->names().size() >= count; }, 10s);
  }

  bool run_until_state(const std::shared_ptr<PeerLinkService>& service, LinkState state) {
    return loop_.run_until([&] { return service->state() == state; }, 10s);
  }

  void run_for(std::chrono::milliseconds time) {
    loop_.run_until([] { return false; }, time);
  }

  MainLoop loop_;
  std::shared_ptr<Applied> applied_ = std::make_shared<Applied>();
};

// The stream host's connections arrive on worker threads; the main loop must run while the test waits.
bool wait_for_connections(MainLoop& loop, StreamListener& stream, std::size_t count) {
  return loop.run_until([&] { return stream.wait_for_connections(count, 0ms); }, 10s);
}

TEST_F(PeerLinkServiceTest, FramesSplitAcrossReadsReachTheMainThreadWholeAndInOrder) {
  ProbeListener probe(ProbeAnswer::Identity);
  StreamListener stream;
  auto service = PeerLinkService::create("127.0.0.1", options(probe.port(), stream.port()));
  ASSERT_TRUE(wait_for_connections(loop_, stream, 0));
  EXPECT_EQ(service->state(), LinkState::Streaming);

  // A frame in three pieces with pauses between, two frames in one write, and a frame three times the
  // receive buffer, whose receives each fill the buffer from its start.
  const Bytes first = frame("Varrowick.First");
  stream.send(Bytes(first.begin(), first.begin() + 5));
  std::this_thread::sleep_for(20ms);
  stream.send(Bytes(first.begin() + 5, first.begin() + 20));
  std::this_thread::sleep_for(20ms);
  stream.send(Bytes(first.begin() + 20, first.end()));
  stream.send(testing::concat({frame("Varrowick.Second"), frame("Varrowick.Third")}));
  Bytes large(3 * PeerLinkService::kReceiveBufferLength + 17);
  for (std::size_t i = 0; i < large.size(); ++i) {
    large[i] = static_cast<std::uint8_t>(i * 7);
  }
  stream.send(frame("Varrowick.Large", large, "Text"));

  ASSERT_TRUE(run_until_applied(4));
  EXPECT_EQ(applied_->names(), (std::vector<std::string>{"Varrowick.First", "Varrowick.Second",
                                                         "Varrowick.Third", "Varrowick.Large"}));
  EXPECT_EQ(applied_->records.back().Data, large);
  EXPECT_EQ(applied_->records.back().ExtraText, "Text");
  EXPECT_FALSE(applied_->off_main_thread);
}

TEST_F(PeerLinkServiceTest, AFailingFrameApplicationIsReportedAndTheNextFrameIsApplied) {
  ProbeListener probe(ProbeAnswer::Identity);
  StreamListener stream;
  applied_->throw_first = 1;
  auto service = PeerLinkService::create("127.0.0.1", options(probe.port(), stream.port()));
  ASSERT_TRUE(wait_for_connections(loop_, stream, 0));

  stream.send(frame("Varrowick.Failing"));
  stream.send(frame("Varrowick.Next"));
  ASSERT_TRUE(run_until_applied(1));
  EXPECT_EQ(applied_->names(), std::vector<std::string>{"Varrowick.Next"});
  EXPECT_EQ(service->state(), LinkState::Streaming);
  EXPECT_EQ(stream.accept_times().size(), 1u) << "a failure on the main thread does not touch the connection";
}

TEST_F(PeerLinkServiceTest, AParserSubscriberThatThrowsMakesTheStreamReconnectAndTheLinkGoesOn) {
  ProbeListener probe(ProbeAnswer::Identity);
  StreamListener stream;
  auto service = PeerLinkService::create("127.0.0.1", options(probe.port(), stream.port()));
  auto throws = std::make_shared<std::atomic<int>>(1);
  service->parser().Received.subscribe([throws](PeerFrameParser&, PeerFrameEventArgs&) {
    if (throws->fetch_sub(1) > 0) {
      throw std::runtime_error("a subscriber failed");
    }
  });
  ASSERT_TRUE(wait_for_connections(loop_, stream, 0));

  stream.send(frame("Varrowick.Thrown"));
  ASSERT_TRUE(wait_for_connections(loop_, stream, 1));
  stream.send(frame("Varrowick.AfterReconnect"));
  ASSERT_TRUE(run_until_applied(2));
  EXPECT_EQ(applied_->names(), (std::vector<std::string>{"Varrowick.Thrown", "Varrowick.AfterReconnect"}))
      << "the link's own delivery ran before the failing subscriber";
}

TEST_F(PeerLinkServiceTest, TheHostClosingTheStreamReconnectsOnceAfterThePause) {
  ProbeListener probe(ProbeAnswer::Identity);
  StreamListener stream;
  auto service = PeerLinkService::create("127.0.0.1", options(probe.port(), stream.port()));
  ASSERT_TRUE(wait_for_connections(loop_, stream, 0));

  // The start of a frame, then the host goes. The parser keeps the half frame across the reconnection
  // and drops it by its own rules: the next frame's first bytes make an impossible name length (that
  // frame is lost with it) and the frame after is read whole.
  const Bytes half = frame("Varrowick.Half");
  stream.send(Bytes(half.begin(), half.begin() + 3));
  const auto closed = Clock::now();
  stream.close_newest();
  ASSERT_TRUE(wait_for_connections(loop_, stream, 1));
  run_for(3 * kPause);

  const auto accepted = stream.accept_times();
  ASSERT_EQ(accepted.size(), 2u) << "one reconnection, not one per failure path";
  EXPECT_GE(accepted[1] - closed, kPause - 20ms);

  stream.send(frame("Varrowick.AfterReconnect", to_bytes("<ContentPage/>")));
  stream.send(frame("Varrowick.Whole"));
  ASSERT_TRUE(run_until_applied(1));
  run_for(100ms);
  const auto names = applied_->names();
  EXPECT_EQ(names.back(), "Varrowick.Whole");
  EXPECT_EQ(std::count(names.begin(), names.end(), "Varrowick.Half"), 0);
}

TEST_F(PeerLinkServiceTest, AStreamPortThatRefusesStopsTheLinkWithoutDatagrams) {
  ProbeListener probe(ProbeAnswer::Identity);
  auto service = PeerLinkService::create("127.0.0.1", options(probe.port(), testing::refusing_port()));
  ASSERT_TRUE(run_until_state(service, LinkState::Stopped));
  run_for(3 * kPause);
  EXPECT_EQ(service->state(), LinkState::Stopped);
  EXPECT_EQ(service->listening_port(), 0);
}

TEST_F(PeerLinkServiceTest, WithNoHostFoundFramesArriveAsDatagramsFromThisMachine) {
  auto service =
      PeerLinkService::create("127.0.0.1", options(testing::refusing_port(), testing::refusing_port()));
  ASSERT_TRUE(run_until_state(service, LinkState::ListeningForDatagrams));
  ASSERT_NE(service->listening_port(), 0);

  boost::asio::io_context io;
  boost::asio::ip::udp::socket sender(io, boost::asio::ip::udp::v4());
  const boost::asio::ip::udp::endpoint link(boost::asio::ip::address_v4::loopback(),
                                            service->listening_port());
  // One frame in three datagrams, then one frame in one.
  const Bytes split = frame("Varrowick.Split");
  const std::size_t third = split.size() / 3;
  sender.send_to(boost::asio::buffer(split.data(), third), link);
  sender.send_to(boost::asio::buffer(split.data() + third, third), link);
  sender.send_to(boost::asio::buffer(split.data() + 2 * third, split.size() - 2 * third), link);
  sender.send_to(boost::asio::buffer(frame("Varrowick.Single")), link);

  ASSERT_TRUE(run_until_applied(2));
  EXPECT_EQ(applied_->names(), (std::vector<std::string>{"Varrowick.Split", "Varrowick.Single"}));
  EXPECT_FALSE(applied_->off_main_thread);
}

TEST_F(PeerLinkServiceTest, ADatagramListenerThatCannotOpenStopsTheLinkAndAFailedReceiveOpensANewOne) {
  // The datagram port is taken: the link stops.
  boost::asio::io_context io;
  boost::asio::ip::udp::socket taken(
      io, boost::asio::ip::udp::endpoint(boost::asio::ip::address_v4::loopback(), 0));
  auto options_on_taken = options(testing::refusing_port(), testing::refusing_port());
  options_on_taken.datagram_port = taken.local_endpoint().port();
  auto blocked = PeerLinkService::create("127.0.0.1", options_on_taken);
  ASSERT_TRUE(run_until_state(blocked, LinkState::Stopped));
  EXPECT_EQ(blocked->listening_port(), 0);

  // A receive that fails: after the pause a new client listens, and frames sent to it arrive.
  auto service =
      PeerLinkService::create("127.0.0.1", options(testing::refusing_port(), testing::refusing_port()));
  ASSERT_TRUE(run_until_state(service, LinkState::ListeningForDatagrams));
  const auto first_port = service->listening_port();
  auto failing = std::make_shared<LinkUdpClient>(0);
  failing->BeginReceive(
      [service](const std::shared_ptr<PendingReceive>& pending) { service->OnDatagram(pending); }, failing);
  failing->close();
  ASSERT_TRUE(loop_.run_until([&] { return service->listening_port() != first_port; }, 10s));
  EXPECT_EQ(service->state(), LinkState::ListeningForDatagrams);
  boost::asio::ip::udp::socket sender(io, boost::asio::ip::udp::v4());
  sender.send_to(
      boost::asio::buffer(frame("Varrowick.Reopened")),
      boost::asio::ip::udp::endpoint(boost::asio::ip::address_v4::loopback(), service->listening_port()));
  ASSERT_TRUE(run_until_applied(1));
  EXPECT_EQ(applied_->names(), std::vector<std::string>{"Varrowick.Reopened"});
}

TEST_F(PeerLinkServiceTest, TheCandidatesAreTheGivenOrNamedOrDefaultHostThenTheFurtherHosts) {
  struct Case {
    std::optional<std::string> given;
    const char* named;  // the development host named in the environment, or none
    const char* first;
  };
  for (const auto& c :
       {Case{"127.0.0.1", nullptr, "127.0.0.1"}, Case{std::nullopt, nullptr, "localhost"},
        Case{std::nullopt, "127.0.0.9", "127.0.0.9"}, Case{"127.0.0.1", "127.0.0.9", "127.0.0.1"}}) {
    SCOPED_TRACE(c.first);
    if (c.named != nullptr) {
      ::setenv(std::string(kDevelopmentHostVariable).c_str(), c.named, 1);
    } else {
      ::unsetenv(std::string(kDevelopmentHostVariable).c_str());
    }
    auto service =
        PeerLinkService::create(c.given, options(testing::refusing_port(), testing::refusing_port()));
    ::unsetenv(std::string(kDevelopmentHostVariable).c_str());
    EXPECT_EQ(service->Candidates(),
              (std::vector<std::string>{c.first, "127.0.0.1", "::1", "#spare", "#spare"}));
    run_until_state(service, LinkState::ListeningForDatagrams);
  }
}

TEST_F(PeerLinkServiceTest, TheApplicationsStartReachesTheInstalledServiceOnce) {
  auto service =
      PeerLinkService::create("127.0.0.1", options(testing::refusing_port(), testing::refusing_port()));
  PeerLinkService::InstallInstance(service);
  PageAttachedProperty::forget_started_link();
  platform::ui::Device::set_runtime_platform(std::string(platform::ui::Device::iOS));
  ASSERT_NE(PageAttachedProperty::start_link_, nullptr) << "loading the link library sets the start hook";

  platform::ui::ContentPage application_stand_in;
  PageAttachedProperty::Set(application_stand_in, "Enabled");
  PageAttachedProperty::Set(application_stand_in, "Again");
  EXPECT_EQ(PageAttachedProperty::started_link(), service);
  EXPECT_EQ(PeerLinkService::Instance(), service);
  PageAttachedProperty::forget_started_link();
  run_until_state(service, LinkState::ListeningForDatagrams);
}

// Frames keep arriving on worker threads while the main loop ends and after it has gone: each is applied
// on the main thread while the loop lives, or dropped; none runs on a worker, and none reaches the loop
// as it goes (ThreadSanitizer watches the hand-over).
TEST(PeerLinkShutdownTest, FramesArrivingWhileTheMainLoopEndsAreAppliedThereOrDropped) {
  ProbeListener probe(ProbeAnswer::Identity);
  StreamListener stream;
  auto applied = std::make_shared<Applied>();
  std::vector<std::string> lines;
  std::mutex lines_mutex;
  platform::log::ScopedSink sink([&](platform::log::Level, std::string_view text) {
    std::lock_guard lock(lines_mutex);
    lines.emplace_back(text);
  });
  std::shared_ptr<PeerLinkService> service;
  std::atomic<bool> sending{true};
  std::atomic<int> sent{0};
  std::thread sender;
  std::size_t applied_while_live = 0;
  {
    MainLoop loop;
    service = PeerLinkService::create("127.0.0.1", recording_options(probe.port(), stream.port(), applied));
    ASSERT_TRUE(wait_for_connections(loop, stream, 0));
    sender = std::thread([&] {
      while (sending.load()) {
        // Each frame differs from the one before: the parser drops a repeated frame.
        stream.send(frame("Varrowick.Frame" + std::to_string(sent.fetch_add(1))));
        std::this_thread::sleep_for(200us);
      }
    });
    EXPECT_TRUE(loop.run_until([&] { return applied->names().size() >= 20; }, 10s));
    applied_while_live = applied->names().size();
    // The loop ends here with frames in flight: some queued on it, some being posted.
  }
  const int sent_at_end = sent.load();
  while (sent.load() < sent_at_end + 50) {
    std::this_thread::sleep_for(1ms);
  }
  sending.store(false);
  sender.join();
  service.reset();

  EXPECT_FALSE(applied->off_main_thread) << "a frame was applied off the main thread";
  EXPECT_EQ(applied->names().size(), applied_while_live) << "nothing is applied once the loop has gone";
  std::lock_guard lock(lines_mutex);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "no main loop is running: work posted to the main thread is dropped"),
            1);
}

}  // namespace
}  // namespace varrowick::livelink
