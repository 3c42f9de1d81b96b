// Every page of sign-in, the menus, the shell and the static pages builds the same tree from its
// compiled layout as from its markup loaded at run time.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/resources/shared_module.h"
#include "navigation/pages/list_menu_page.h"
#include "navigation/pages/login_page.h"
#include "navigation/pages/main_master_detail_page.h"
#include "navigation/pages/menu_page.h"
#include "navigation/pages/overlay_dialog_page.h"
#include "navigation/pages/shell_root_page.h"
#include "navigation/pages/static_pages.h"
#include "platform/files/embedded_resources.h"
#include "platform/markup/markup_loader.h"
#include "platform/markup/testing/tree_comparison.h"
#include "tests/navigation/navigation_fixture.h"

namespace varrowick {
namespace {

using platform::rtti::ObjectPtr;

// Makes each listed page twice, once from its compiled layout and once from the embedded markup,
// and looks for the first difference between the two trees. A case ties the resource to the page's
// type and to a function that makes the page. What separates the two builds is the markup
// provider, which is installed for the whole process just before the second one and removed right
// after it.
struct PageCase {
  const char* resource;
  const platform::rtti::Type& type;
  std::function<ObjectPtr()> make;
};

template <class P>
PageCase page_case(const char* resource) {
  // The function makes a new page at each call; the test calls it twice per case.
  return {resource, platform::rtti::type_of<P>(), [] { return std::make_shared<P>(); }};
}

class PageMarkupTest : public testing::NavigationFixture {};

TEST_F(PageMarkupTest, CompiledAndRunTimeBuildsGiveTheSameTrees) {
  start_app();
  for (const auto& c :
       {page_case<LoginPage>("Navigation/LoginPage.xml"),
        page_case<OverlayDialogPage>("Navigation/OverlayDialogPage.xml"),
        page_case<StaticPage1>("Navigation/StaticPage1.xml"),
        page_case<StaticPage2>("Navigation/StaticPage2.xml"), page_case<MenuPage>("Navigation/MenuPage.xml"),
        page_case<MainMasterDetailPage>("Navigation/MainMasterDetailPage.xml"),
        page_case<ListMenuPage>("Navigation/ListMenuPage.xml"),
        page_case<ShellRootPage>("Navigation/ShellRootPage.xml")}) {
    auto bytes = platform::files::find_embedded_resource(kSharedModuleName, c.resource);
    // Stops the test, as the bytes are dereferenced next.
    ASSERT_TRUE(bytes) << c.resource;
    std::string markup(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Must come before the provider is installed, or this page would be built from the markup too.
    auto compiled = c.make();
    int provided = 0;
    platform::markup::MarkupLoader::set_markup_text_provider([&](const platform::rtti::Type* type) {
      ++provided;
      // Other types get no text, so a page nested in the one under test, such as the menu in the
      // main page, is not given the wrong markup.
      return type == &c.type ? std::optional<std::string>(markup) : std::nullopt;
    });
    auto loaded = c.make();
    // The provider refers to locals of this round and must not outlive them.
    platform::markup::MarkupLoader::set_markup_text_provider({});
    // If the provider were never asked, both pages would be compiled builds and the comparison
    // would pass without testing anything.
    EXPECT_GT(provided, 0) << c.resource;
    EXPECT_EQ(platform::markup::testing::first_difference(*compiled, *loaded), std::nullopt) << c.resource;
  }
}

}  // namespace
}  // namespace varrowick
