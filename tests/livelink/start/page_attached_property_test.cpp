// The live link's start trigger: setting the attached property starts the link once, and only when the
// program runs as one of the known platforms.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/views/shared_values.h"
#include "livelink/start/page_attached_property.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/services/device.h"

// A stand-in for the link service, which this test does not load.
namespace varrowick::livelink {
// The class needs a body, even an empty one, because make_shared in counting_start creates an
// object of it.
class PeerLinkService {};
}  // namespace varrowick::livelink

namespace varrowick::livelink {
namespace {

using platform::ui::ContentPage;
using platform::ui::Device;

int starts = 0;

std::shared_ptr<PeerLinkService> counting_start() {
  ++starts;
  return std::make_shared<PeerLinkService>();
}

std::shared_ptr<PeerLinkService> failing_start() {
  throw std::runtime_error("no link today");
}

// The hook, the started link and the platform name are static state that outlives a test, so the
// fixture resets the first two before each test and clears up all three after it.
class PageAttachedPropertyTest : public ::testing::Test {
 protected:
  PageAttachedPropertyTest() {
    starts = 0;
    PageAttachedProperty::forget_started_link();
    PageAttachedProperty::start_link_ = &counting_start;
  }
  ~PageAttachedPropertyTest() override {
    PageAttachedProperty::start_link_ = nullptr;
    PageAttachedProperty::forget_started_link();
    // One test leaves the platform at the last name it tried; the others set none themselves and
    // need a known one for the link to start.
    Device::set_runtime_platform(std::string(Device::iOS));
  }
};

TEST_F(PageAttachedPropertyTest, TheTextIsEmptyUntilSetAndReadsBackAsSet) {
  ContentPage page;
  EXPECT_EQ(PageAttachedProperty::Get(page), "");
  PageAttachedProperty::Set(page, "Enabled");
  EXPECT_EQ(PageAttachedProperty::Get(page), "Enabled");
  EXPECT_EQ(PageAttachedProperty::LiveLinkSettingProperty->name(), PageAttachedProperty::kPropertyName);
  EXPECT_TRUE(PageAttachedProperty::LiveLinkSettingProperty->is_attached());
}

// The started link is kept once for the program and not per page: neither a repeated text, a new
// text nor a second page calls the hook again, and the stored pointer stays the same.
TEST_F(PageAttachedPropertyTest, SetAgainOnTheSameOrAnotherObjectStartsTheLinkOnce) {
  ContentPage first;
  ContentPage second;
  PageAttachedProperty::Set(first, "Enabled");
  EXPECT_EQ(starts, 1);
  EXPECT_NE(PageAttachedProperty::started_link(), nullptr);
  auto started = PageAttachedProperty::started_link();

  PageAttachedProperty::Set(first, "Enabled");
  PageAttachedProperty::Set(first, "Another text");
  PageAttachedProperty::Set(second, "Enabled");
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(PageAttachedProperty::started_link(), started);
}

TEST_F(PageAttachedPropertyTest, OnlyTheKnownPlatformNamesStartTheLinkAndTheyMustMatchExactly) {
  struct Case {
    std::string platform;
    bool starts;
  };
  // Near misses are included: "ios" differs in case only and "iOS " by a trailing space.
  std::vector<Case> cases = {
      {"ios", false}, {"iOS ", false}, {"", false}, {"WinPhone", false}, {"Linux", false}};
  // The accepted names come from the program's own list, so a name added there is tested without a
  // change here.
  for (auto name : kKnownPlatformNames) {
    cases.push_back({std::string(name), true});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE("platform '" + c.platform + "'");
    starts = 0;
    // The fixture does not run between rounds. Without this reset, the link started for one
    // platform would keep the hook from being called for the next.
    PageAttachedProperty::forget_started_link();
    Device::set_runtime_platform(c.platform);
    ContentPage page;
    PageAttachedProperty::Set(page, "Enabled");
    EXPECT_EQ(starts, c.starts ? 1 : 0);
    EXPECT_EQ(PageAttachedProperty::started_link() != nullptr, c.starts);
  }
}

// A null hook is a valid state: setting the property then starts nothing and does not fail.
TEST_F(PageAttachedPropertyTest, WithoutALinkServiceNothingStarts) {
  PageAttachedProperty::start_link_ = nullptr;
  ContentPage page;
  PageAttachedProperty::Set(page, "Enabled");
  EXPECT_EQ(PageAttachedProperty::started_link(), nullptr);
}

// What the hook throws passes through Set to its caller, and no link is recorded as started.
TEST_F(PageAttachedPropertyTest, AFailingStartReachesTheSettersCaller) {
  PageAttachedProperty::start_link_ = &failing_start;
  ContentPage page;
  EXPECT_THROW(PageAttachedProperty::Set(page, "Enabled"), std::runtime_error);
  EXPECT_EQ(PageAttachedProperty::started_link(), nullptr);
}

}  // namespace
}  // namespace varrowick::livelink
