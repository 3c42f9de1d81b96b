// The two fixed links: the external link page opens the help link, the link view model's command the
// about link. The opener is replaced, so no browser starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "navigation/navigation_texts.h"
#include "navigation/pages/external_link_page.h"
#include "navigation/viewmodels/open_link_view_model.h"
#include "platform/uri/uri_launcher.h"

namespace varrowick {
namespace {

class LinksTest : public ::testing::Test {
 protected:
  std::vector<std::string> opened_;
  platform::uri::ScopedOpener opener_{[this](const std::string& address) { opened_.push_back(address); }};
};

TEST_F(LinksTest, MakingAnExternalLinkPageOpensTheHelpLinkAndNeedsNoNavigation) {
  auto page = std::make_shared<ExternalLinkPage>();
  EXPECT_EQ(opened_, std::vector<std::string>{std::string(kExternalLink)});
  EXPECT_EQ(page->navigation().host(), nullptr);
}

TEST_F(LinksTest, TheLinkViewModelsCommandOpensTheAboutLink) {
  OpenLinkViewModel view_model;
  EXPECT_EQ(view_model.Title(), kOpenLinkTitle);
  ASSERT_TRUE(platform::ui::try_execute(view_model.OpenLinkCommand(), {}));
  ASSERT_TRUE(platform::ui::try_execute(OpenLinkViewModel().OpenLinkCommand(), {}));
  EXPECT_EQ(opened_,
            (std::vector<std::string>{std::string(kOpenLinkAddress), std::string(kOpenLinkAddress)}));
  EXPECT_NE(kOpenLinkAddress, kExternalLink);
}

}  // namespace
}  // namespace varrowick
