// The markup providers: installed into the toolkit's resource loader once, answering with the markup
// registered by path, by the type's full name and by type in that order, passing other questions to the
// provider installed before, and leaving the compiled layout in force when none answers.

#include <gtest/gtest.h>

#include "livelink/navigation/markup_query_bridge.h"
#include "livelink/navigation/navigation_helper.h"
#include "platform/markup/resource_loader.h"
#include "tests/livelink/update/pages/note_pages.h"

namespace tests::update {
namespace {

using platform::markup::ResourceLoader;
using varrowick::livelink::MarkupQueryBridge;
using varrowick::livelink::NavigationHelper;

std::string label_markup(const std::string& caption) {
  return R"(<ContentPage xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup"><Label x:Name="Caption" Text=")" +
         caption + R"(" /></ContentPage>)";
}

TEST(MarkupProvidersTest, InstalledOnceAfterTheProviderBeforeWhichAnswersWhatNothingElseDoes) {
  if (NavigationHelper::ProvidersInstalled()) {
    GTEST_SKIP() << "the providers are installed once per process; run this test in a process of its own";
  }
  // Kept by the provider, which stays installed behind ours for the rest of the process.
  auto asked = std::make_shared<std::vector<std::pair<std::optional<std::string>, std::string>>>();
  ResourceLoader::set_markup_provider(
      [asked](const std::optional<std::string>& module, const std::string& path) {
        asked->emplace_back(module, path);
        return path == "Elsewhere.xml" ? std::optional<std::string>("from before") : std::nullopt;
      });
  // Before any registration, the compiled layout builds the page.
  EXPECT_EQ(std::make_shared<LabelPage>()->Caption->text(), "Compiled caption");

  NavigationHelper::InstallMarkupProviders();
  ASSERT_TRUE(NavigationHelper::ProvidersInstalled());
  ASSERT_TRUE(NavigationHelper::PreviousPathProvider());

  // Nothing registered: the provider before is asked with the same arguments, and the page is compiled.
  asked->clear();
  EXPECT_EQ(NavigationHelper::ProvideMarkup("Tests.Update", "Elsewhere.xml"), "from before");
  ASSERT_FALSE(asked->empty());
  EXPECT_EQ(asked->front(),
            std::make_pair(std::optional<std::string>("Tests.Update"), std::string("Elsewhere.xml")));
  EXPECT_EQ(std::make_shared<LabelPage>()->Caption->text(), "Compiled caption");

  // A second installation changes nothing.
  ResourceLoader::set_markup_provider([](const std::optional<std::string>&, const std::string&) {
    return std::optional<std::string>("a stranger's");
  });
  NavigationHelper::InstallMarkupProviders();
  EXPECT_EQ(ResourceLoader::markup_provider()(std::nullopt, "Pages/LabelPage.xml"), "a stranger's");
  ResourceLoader::set_markup_provider([](const std::optional<std::string>& module, const std::string& path) {
    return NavigationHelper::ProvideMarkup(module, path);
  });
}

TEST(MarkupProvidersTest, AnswersByPathThenByTheTypesFullNameThenByType) {
  NavigationHelper::InstallMarkupProviders();
  const auto& type = platform::rtti::type_of<LabelPage>();
  NavigationHelper::SetMarkupForType(type, label_markup("By type"));
  EXPECT_EQ(NavigationHelper::ProvideMarkup("Tests.Update", "Pages/LabelPage.xml"), label_markup("By type"));
  EXPECT_EQ(std::make_shared<LabelPage>()->Caption->text(), "By type");

  NavigationHelper::SetMarkupForName("Tests.Update.LabelPage", label_markup("By full name"));
  EXPECT_EQ(std::make_shared<LabelPage>()->Caption->text(), "By full name");

  // A path registered by name answers even when no page lives at that path.
  NavigationHelper::SetMarkupForName("Pages/Nowhere.xml", "<Label />");
  EXPECT_EQ(NavigationHelper::ProvideMarkupForPath("Pages/Nowhere.xml"), "<Label />");
  NavigationHelper::SetMarkupForName("Pages/LabelPage.xml", label_markup("By path"));
  EXPECT_EQ(std::make_shared<LabelPage>()->Caption->text(), "By path");
}

TEST(MarkupProvidersTest, TheQueryProviderAnswersThroughTheBridgeWithAResponseOrNone) {
  NavigationHelper::InstallMarkupProviders();
  ASSERT_TRUE(ResourceLoader::query_provider_);
  NavigationHelper::SetMarkupForName("Pages/Queried.xml", "<Label />");
  auto answer = [](const std::string& path) {
    return (*ResourceLoader::query_provider_)(
        std::make_shared<platform::markup::ResourceLoadingQuery>("Tests.Update", path, nullptr));
  };
  auto response = std::dynamic_pointer_cast<platform::markup::ResourceLoadingResponse>(
      answer("Pages/Queried.xml").object());
  ASSERT_TRUE(response);
  EXPECT_EQ(response->resource_content(), "<Label />");
  EXPECT_TRUE(answer("Pages/Unknown.xml").is_null());
}

}  // namespace
}  // namespace tests::update
