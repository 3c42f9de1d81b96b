// The run-time loader: clear errors with line and column, the failure kinds of compiled construction,
// and loading into a page that already has a tree.

#include <gtest/gtest.h>

#include "platform/markup/markup_loader.h"
#include "platform/markup/static_resource.h"
#include "platform/markup/testing/tree_comparison.h"
#include "platform/rtti/builder.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/cells.h"
#include "tests/platform/markup/provider_guard.h"
#include "tests/platform/markup/sample/sample_page.h"

namespace tests::markup {
namespace {

namespace mk = platform::markup;

// A page with a handler and nothing compiled, for markup loaded at run time.
class PlainPage final : public ui::ContentPage {
  PLATFORM_RTTI_OBJECT(PlainPage)
 public:
  int clicks = 0;
  void OnClicked(const rtti::ObjectPtr&, const std::shared_ptr<ui::EventArgs>&) { ++clicks; }
};

PLATFORM_RTTI_REGISTER(PlainPage, "Tests.Markup.PlainPage", kModule) {
  // Markup names its handler as text, as in Clicked="OnClicked"; this entry ties that text to the
  // member function.
  type.base<ui::ContentPage>().constructor().method("OnClicked", &PlainPage::OnClicked);
}

// Markup with `body` from line 2 on.
std::string page_markup(const std::string& body) {
  // The root tag and its namespaces stay on one line on purpose: another newline here would shift
  // the line numbers the tests below expect.
  return "<ContentPage xmlns=\"urn:varrowick:ui\" xmlns:x=\"urn:varrowick:markup\" "
         "xmlns:local=\"using:Tests.Markup\">\n" +
         body + "\n</ContentPage>";
}

// Loads into a fresh page each time. An exception from the loader passes straight through to the
// test, which then gets no page.
std::shared_ptr<PlainPage> load(const std::string& body) {
  auto page = std::make_shared<PlainPage>();
  mk::MarkupLoader::load(*page, page_markup(body));
  return page;
}

// Runs each faulty body through the loader and checks position and wording. An exception of
// another type is not caught here, so it fails the test as well.
TEST(MarkupLoaderTest, FaultsOfTheMarkupNameLineAndColumn) {
  struct Case {
    std::string body;
    int line;
    int column;  // 0: any
    std::string says;
  };
  const Case cases[] = {
      {"  <Label Text=\"a\">\n  <Label />", 4, 0, "not well-formed"},
      {"  <Lable Text=\"a\" />", 2, 3, "unknown type 'Lable'"},
      {"  <local:Unregistered />", 2, 3, "unknown type 'local:Unregistered'"},
      {"  <Label Txet=\"a\" />", 2, 10, "no property or event 'Txet'"},
      {"  <ListView RowHeight=\"tall\" />", 2, 13, "'tall'"},
      {"  <StackLayout Orientation=\"Diagonal\" />", 2, 16, "'Diagonal'"},
      {"  <Label TextColor=\"#12345\" />", 2, 10, "'#12345'"},
      {"  <Button Clicked=\"OnMissing\" />", 2, 11, "handler method 'OnMissing'"},
      {"  <Label>\n    <Label.BindingContext><local:SampleViewModel /></Label.BindingContext>\n  </Label>", 3,
       27, "cannot create"},
      {"  <ListView ItemTemplate=\"{DataTemplate local:SampleItem}\" />", 2, 13, "makes elements"},
      {"  <Label x:Nmae=\"A\" />", 2, 10, "x:Nmae"},
      {"  <Label x:Name=\"A\" />\n  <Label x:Name=\"A\" />", 3, 10, "used twice"},
      {"  <Label Text=\"{Binding Title, Modus=OneWay}\" />", 2, 10, "Modus"},
      {"  <Label X=\"3\" />", 2, 10, "read-only"},
      {"  <Label Text=\"{x:Static local:SampleTexts.Missing}\" />", 2, 10, "Missing"},
      {"  <Style TargetType=\"Label\"><Setter Property=\"Colour\" Value=\"Red\" /></Style>", 2, 37, "Colour"},
  };
  for (const auto& test : cases) {
    try {
      load(test.body);
      // Reached only when the load succeeds, which for these bodies is the failure.
      ADD_FAILURE() << "no error for: " << test.body;
    } catch (const mk::MarkupError& error) {
      EXPECT_EQ(error.line(), test.line) << error.what();
      if (test.column != 0) {
        EXPECT_EQ(error.column(), test.column) << error.what();
      }
      // Only a fragment is compared, so the rest of the message may be reworded freely.
      EXPECT_NE(std::string(error.what()).find(test.says), std::string::npos) << error.what();
    }
  }
}

// The key S is found, but it holds a Style where TextColor needs a colour. That is a cast error,
// unlike the MarkupError cases above.
TEST(MarkupLoaderTest, AResourceOfTheWrongKindIsAnInvalidCast) {
  EXPECT_THROW(load("  <ContentPage.Resources><ResourceDictionary>\n"
                    "    <Style x:Key=\"S\" TargetType=\"Label\" />\n"
                    "  </ResourceDictionary></ContentPage.Resources>\n"
                    "  <Label TextColor=\"{StaticResource S}\" />"),
               platform::InvalidCastError);
}

TEST(MarkupLoaderTest, AMissingResourceKeyNamesTheKeyAndWhereItIsUsed) {
  try {
    load("  <Label\n     TextColor=\"{StaticResource Nope}\" />");
    ADD_FAILURE() << "no error";
  } catch (const mk::ResourceNotFoundError& error) {
    EXPECT_EQ(error.key(), "Nope");
    EXPECT_EQ(error.position(), (mk::SourcePosition{3, 6}));
    EXPECT_NE(std::string(error.what()).find("line 3, column 6"), std::string::npos);
  }
}

TEST(MarkupLoaderTest, AHandlerWithoutItsPageIsAnArgumentNullError) {
  ProviderGuard guard;
  auto page = std::make_shared<SamplePage>();
  // Taken before the reset, because the list is reached through the page. The template outlives
  // the page, and making a cell then fails for want of the object that has the handlers.
  auto cells = page->ItemList->item_template();
  page.reset();
  EXPECT_THROW(cells->create_content(), platform::ArgumentNullError);
}

TEST(MarkupLoaderTest, MarkupThatMakesItsOwnPageAgainIsRefusedNotEndless) {
  ProviderGuard guard;
  // The provider ignores the type it is asked about and always answers with markup that creates
  // another SamplePage, whose constructor builds its layout in turn.
  mk::MarkupLoader::set_markup_text_provider([](const rtti::Type*) {
    return std::optional<std::string>(
        page_markup("  <ContentPage.BindingContext><local:SamplePage /></ContentPage.BindingContext>"));
  });
  // Any exception type will do; endless nesting would exhaust the stack instead of throwing.
  EXPECT_ANY_THROW(std::make_shared<SamplePage>());
}

TEST(MarkupLoaderTest, MarkupForAnotherKindOfRootIsRefused) {
  auto page = std::make_shared<PlainPage>();
  // Passed without page_markup, since the root element itself is what must not fit the page.
  EXPECT_THROW(mk::MarkupLoader::load(*page, "<Label xmlns=\"urn:varrowick:ui\" />"), mk::MarkupError);
}

TEST(MarkupLoaderTest, LoadingAgainRebuildsThePagesTree) {
  const std::string body =
      "  <ContentPage.ToolbarItems><ToolbarItem Text=\"Save\" Clicked=\"OnClicked\" "
      "/></ContentPage.ToolbarItems>\n"
      "  <Label x:Name=\"Title\" Text=\"One\" />";
  auto page = load(body);
  // Keeping the old content alive also means the new label cannot be given the same address, so
  // the inequality below is meaningful.
  auto first = page->content();
  mk::MarkupLoader::load(*page, page_markup(body));
  // One item, not two: the second load replaces the toolbar instead of adding to it.
  ASSERT_EQ(page->toolbar_items().count(), 1);
  EXPECT_NE(page->content(), first);
  // The name must lead to the new label; the earlier "Title" must neither be found nor count as a
  // duplicate.
  EXPECT_EQ(page->find_by_name("Title"), page->content());
  page->toolbar_items().at(0)->activate();
  EXPECT_EQ(page->clicks, 1);

  // A page loaded twice must end up with the same tree as one loaded once.
  auto fresh = load(body);
  EXPECT_EQ(mk::testing::first_difference(*page, *fresh), std::nullopt);
}

TEST(MarkupLoaderTest, DesignAttributesAndElementsAreSkipped) {
  // The design attribute comes before the real Text and d:Hint is no registered type, so neither
  // may be applied or looked up.
  auto page = load(
      "  <Label xmlns:d=\"urn:varrowick:design\" d:Text=\"design\" Text=\"run\">\n"
      "    <d:Hint Text=\"only for tools\" />\n"
      "  </Label>");
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(page->content())->text(), "run");
}

}  // namespace
}  // namespace tests::markup
