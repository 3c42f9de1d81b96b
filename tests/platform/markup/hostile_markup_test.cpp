// Markup from outside (the live link feeds the loader with it): bounded in what it may ask for, confined
// to what a page is made of, and loaded all or nothing.

#include <gtest/gtest.h>

#include "platform/headless/headless_screen.h"
#include "platform/markup/markup_loader.h"
#include "platform/markup/syntax/markup_limits.h"
#include "platform/rtti/builder.h"
#include "platform/ui/collections/observable_collection.h"
#include "platform/ui/elements/name_scope.h"
#include "platform/ui/elements/style.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/text_views.h"
#include "tests/platform/markup/sample/sample_types.h"

namespace tests::markup {
namespace {

namespace mk = platform::markup;

// The page that markup from outside is loaded into.
class HostPage final : public ui::ContentPage {
  PLATFORM_RTTI_OBJECT(HostPage)
 public:
  int clicks = 0;
  void OnClicked(const rtti::ObjectPtr&, const std::shared_ptr<ui::EventArgs>&) { ++clicks; }
};

// Fruit goes into a basket; an apple becomes fruit through Fruit's public conversion, a pear only
// through a private one that markup must not call.
class Fruit final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(Fruit)
};
class Apple final : public ui::BindableObject {
  PLATFORM_RTTI_OBJECT(Apple)
};
class Pear final : public ui::BindableObject {
  PLATFORM_RTTI_OBJECT(Pear)
};
class Basket final : public ui::View {
  PLATFORM_RTTI_OBJECT(Basket)
 public:
  std::shared_ptr<ui::ObservableCollection<Fruit>> fruits =
      std::make_shared<ui::ObservableCollection<Fruit>>();
};

// Static members that are no constants for markup: an object, and a text nobody registered as one.
class Shared final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(Shared)
 public:
  static std::shared_ptr<ui::Label> label() {
    static const auto kInstance = std::make_shared<ui::Label>();
    return kInstance;
  }
  static inline std::string greeting_ = "hello";
};

// A view model with a property only its own code may read.
class Secretive final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(Secretive)
 public:
  std::string secret() const { return "hidden"; }
};

PLATFORM_RTTI_REGISTER(HostPage, "Tests.Markup.HostPage", kModule) {
  type.base<ui::ContentPage>().constructor().method("OnClicked", &HostPage::OnClicked);
}
PLATFORM_RTTI_REGISTER(Fruit, "Tests.Markup.Fruit", kModule) {
  type.static_method("FromApple", [](const std::shared_ptr<Apple>&) { return std::make_shared<Fruit>(); })
      .static_method(
          "FromPear", [](const std::shared_ptr<Pear>&) { return std::make_shared<Fruit>(); },
          rtti::Visibility::Private);
}
PLATFORM_RTTI_REGISTER(Apple, "Tests.Markup.Apple", kModule) {
  type.base<ui::BindableObject>().constructor();
}
PLATFORM_RTTI_REGISTER(Pear, "Tests.Markup.Pear", kModule) {
  type.base<ui::BindableObject>().constructor();
}
PLATFORM_RTTI_REGISTER(Basket, "Tests.Markup.Basket", kModule) {
  type.base<ui::View>().constructor().property("Fruits", [](const Basket& basket) { return basket.fruits; });
}
PLATFORM_RTTI_REGISTER(Shared, "Tests.Markup.Shared", kModule) {
  type.static_property("Label", &Shared::label).static_field("Greeting", &Shared::greeting_);
}
PLATFORM_RTTI_REGISTER(Secretive, "Tests.Markup.Secretive", kModule) {
  type.constructor().property("Secret", &Secretive::secret, rtti::Visibility::Private);
}

// Markup for a HostPage: `root` goes into the root's start tag, `body` follows from line 2 on.
std::string host_markup(const std::string& body, const std::string& root = "") {
  return "<ContentPage xmlns=\"urn:varrowick:ui\" xmlns:x=\"urn:varrowick:markup\" "
         "xmlns:local=\"using:Tests.Markup\" " +
         root + ">\n" + body + "\n</ContentPage>";
}

std::shared_ptr<HostPage> load(const std::string& body) {
  auto page = std::make_shared<HostPage>();
  mk::MarkupLoader::load(*page, host_markup(body));
  return page;
}

// The text of the page's content, a label.
std::string content_text(const HostPage& page) {
  auto label = std::dynamic_pointer_cast<ui::Label>(page.content());
  return label ? label->text() : "(no label)";
}

void expect_markup_error(const std::string& body, int line, const std::string& says) {
  try {
    load(body);
    ADD_FAILURE() << "no error for: " << body.substr(0, 200);
  } catch (const mk::MarkupError& error) {
    EXPECT_EQ(error.line(), line) << error.what();
    EXPECT_NE(std::string(error.what()).find(says), std::string::npos) << error.what();
  }
}

TEST(HostileMarkupTest, DeepExtensionsAndManyTypeArgumentsAreRefusedWithTheirPosition) {
  std::string deep;
  for (int i = 0; i < 25'000; ++i) {
    deep += "{x:Null ";
  }
  expect_markup_error("  <Label Text=\"" + deep + "\" />", 2, "nest more than 32 deep");

  std::string arguments = "x:Double";
  for (int i = 1; i <= mk::kMostTypeArguments; ++i) {
    arguments += ",x:Double";
  }
  expect_markup_error("  <Label>\n    <Label.BindingContext><OnPlatform x:TypeArguments=\"" + arguments +
                          "\" /></Label.BindingContext>\n  </Label>",
                      3, "at most 8 type arguments");
}

TEST(HostileMarkupTest, MarkupCreatesNoApplicationAndNoPageThatOnlyAnApplicationHolds) {
  ui::Application running;
  const std::string bodies[] = {
      "  <Label>\n    <Label.BindingContext><Application /></Label.BindingContext>\n  </Label>",
      "  <Label>\n    <Label.BindingContext><MasterDetailPage /></Label.BindingContext>\n  </Label>",
      "  <Label>\n    <Label.BindingContext><Shell /></Label.BindingContext>\n  </Label>",
      "  <ListView\n    ItemTemplate=\"{DataTemplate Application}\" />",
  };
  for (const auto& body : bodies) {
    EXPECT_THROW(load(body), mk::MarkupError) << body;
    EXPECT_EQ(ui::Application::current(), &running) << body;
  }
}

TEST(HostileMarkupTest, StaticValuesAreRegisteredConstantsAndEnumerationValuesOnly) {
  auto page = load(
      "  <local:BadgeView xmlns:t=\"using:Tests.Markup\" Shape=\"{x:Static t:BadgeShape.Round}\"\n"
      "                   BindingContext=\"{x:Static t:SampleTexts.Footer}\" />");
  auto badge = std::dynamic_pointer_cast<BadgeView>(page->content());
  ASSERT_TRUE(badge);
  EXPECT_EQ(badge->shape(), BadgeShape::Round);
  EXPECT_EQ(badge->binding_context(), rtti::Value(SampleTexts::Footer));

  expect_markup_error("  <Label\n    BindingContext=\"{x:Static local:Shared.Label}\" />", 3,
                      "no constant 'Label'");
  expect_markup_error("  <Label\n    Text=\"{x:Static local:Shared.Greeting}\" />", 3,
                      "no constant 'Greeting'");
  expect_markup_error("  <Label\n    Text=\"{x:Static local:BadgeShape.Oval}\" />", 3, "no constant 'Oval'");
}

TEST(HostileMarkupTest, CollectionsConvertItemsOnlyThroughPublicConversions) {
  auto page = load(
      "  <local:Basket>\n    <local:Basket.Fruits><local:Apple /></local:Basket.Fruits>\n  </local:Basket>");
  EXPECT_EQ(std::dynamic_pointer_cast<Basket>(page->content())->fruits->count(), 1);
  expect_markup_error(
      "  <local:Basket>\n    <local:Basket.Fruits><local:Pear /></local:Basket.Fruits>\n  </local:Basket>", 3,
      "cannot go into a collection");
}

TEST(HostileMarkupTest, BindingPathsReachPublicPropertiesOnly) {
  auto page = load("  <Label Text=\"{Binding Secret}\" />");
  page->set_binding_context(rtti::ObjectPtr(std::make_shared<Secretive>()));
  EXPECT_EQ(content_text(*page), "");
}

TEST(HostileMarkupTest, AFailedLoadLeavesThePageAsItWas) {
  const std::string before = host_markup(
      "  <ContentPage.Resources><ResourceDictionary>\n"
      "    <Color x:Key=\"Accent\">Blue</Color>\n"
      "  </ResourceDictionary></ContentPage.Resources>\n"
      "  <ContentPage.ToolbarItems><ToolbarItem Text=\"Save\" Clicked=\"OnClicked\" "
      "/></ContentPage.ToolbarItems>\n"
      "  <Label x:Name=\"Old\" Text=\"old\" />",
      "Title=\"Before\" Appearing=\"OnClicked\"");
  auto page = std::make_shared<HostPage>();
  mk::MarkupLoader::load(*page, before);
  const auto resources = page->resources();
  const auto item = page->toolbar_items().at(0);
  const auto content = page->content();
  const auto scope = ui::NameScope::get_name_scope(*page);

  // Every kind of change to the page itself comes before the fault in the last element.
  EXPECT_THROW(mk::MarkupLoader::load(
                   *page, host_markup("  <ContentPage.Resources><ResourceDictionary>\n"
                                      "    <Color x:Key=\"Other\">Red</Color>\n"
                                      "  </ResourceDictionary></ContentPage.Resources>\n"
                                      "  <ContentPage.ToolbarItems><ToolbarItem Text=\"Quit\" />"
                                      "</ContentPage.ToolbarItems>\n"
                                      "  <Label x:Name=\"New\" Txet=\"new\" />",
                                      "x:Name=\"Root\" Title=\"After\" BackgroundColor=\"Red\" "
                                      "BindingContext=\"{Binding Title}\" Appearing=\"OnClicked\"")),
               mk::MarkupError);

  EXPECT_EQ(page->title(), "Before");
  EXPECT_FALSE(page->is_set(*ui::VisualElement::BackgroundColorProperty));
  EXPECT_FALSE(page->get_binding(*ui::BindableObject::BindingContextProperty));
  EXPECT_EQ(page->style_id(), "");
  EXPECT_EQ(page->resources(), resources);
  EXPECT_EQ(resources->keys(), std::vector<std::string>{"Accent"});
  ASSERT_EQ(page->toolbar_items().count(), 1);
  EXPECT_EQ(page->toolbar_items().at(0), item);
  EXPECT_EQ(item->parent(), page.get());
  EXPECT_EQ(page->content(), content);
  EXPECT_EQ(ui::NameScope::get_name_scope(*page), scope);
  EXPECT_EQ(page->find_by_name("Old"), content);
  page->appearing.raise(*page, ui::EventArgs());
  EXPECT_EQ(page->clicks, 1);
  item->activate();
  EXPECT_EQ(page->clicks, 2);

  // Loaded again, the markup's handler on the page replaces the one it hooked before.
  mk::MarkupLoader::load(*page, before);
  page->appearing.raise(*page, ui::EventArgs());
  EXPECT_EQ(page->clicks, 3);
}

// Resources added to a page whose tree is in place (markup loaded again into the page it made), and
// children added under a page with resources, cost each element one look-up of its implicit style, not
// one per resource: 300 resources and 300 labels would otherwise search the page's dictionary 90 000
// times. A failed load into the page leaves its labels styled.
TEST(HostileMarkupTest, EachElementLooksUpItsImplicitStyleOnceHoweverManyResourcesComeAroundIt) {
  constexpr int kCount = 300;
  std::string labels;
  std::string colours;
  for (int i = 0; i < kCount; ++i) {
    labels += "<Label />";
    colours += "<Color x:Key=\"c" + std::to_string(i) + "\">Blue</Color>";
  }
  const std::string resources =
      "  <ContentPage.Resources><ResourceDictionary>" + colours +
      "<Style TargetType=\"Label\"><Setter Property=\"TextColor\" Value=\"Red\" /></Style>"
      "</ResourceDictionary></ContentPage.Resources>\n";
  for (const std::string& body : {resources + "  <StackLayout>" + labels + "</StackLayout>",
                                  "  <StackLayout>" + labels + "</StackLayout>\n" + resources}) {
    SCOPED_TRACE(body.substr(0, 40));
    auto page = load(body);
    EXPECT_LE(page->resources()->searched_dictionaries(), 2U * (kCount + 2));
    mk::MarkupLoader::load(*page, host_markup(body));
    EXPECT_LE(page->resources()->searched_dictionaries(), 2U * (kCount + 2));
    auto stack = std::dynamic_pointer_cast<ui::StackLayout>(page->content());
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->children().count(), kCount);
    const auto red = ui::Color::parse("Red");
    for (int i = 0; i < kCount; ++i) {
      ASSERT_EQ(std::dynamic_pointer_cast<ui::Label>(stack->children().at(i))->text_color(), red);
    }

    EXPECT_THROW(mk::MarkupLoader::load(*page, host_markup("  <Label Txet=\"new\" />")), mk::MarkupError);
    ASSERT_EQ(page->content(), stack);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(stack->children().at(0))->text_color(), red);
  }
}

// A message about markup quotes at most the start of what it names, however long that is: a value of
// 225 000 characters, a name of 40 000 (about the most libxml2 reads).
TEST(HostileMarkupTest, MessagesQuoteOnlyTheStartOfLongTexts) {
  const std::string value(225'000, 'v');
  const std::string name(40'000, 'N');
  const std::string bodies[] = {
      "  <Label Text=\"{x:Null " + value + "\" />",
      "  <Label FontSize=\"" + value + "\" />",
      "  <Label Text=\"{StaticResource " + value + "}\" />",
      "  <Button Clicked=\"" + value + "\" />",
      "  <Label Text=\"{x:Static local:Shared." + value + "}\" />",
      "  <StackLayout><Label x:Name=\"" + value + "\" /><Label x:Name=\"" + value + "\" /></StackLayout>",
      "  <local:" + name + " />",
      "  <Label " + name + "=\"1\" />",
      "  <Label Text=\"{x:Static " + name + ":A.B}\" />",
      "  <Label.Text" + name + " />",
      "  <" + name + "></Label>",
  };
  for (const auto& body : bodies) {
    try {
      load(body);
      ADD_FAILURE() << "no error for: " << body.substr(0, 60);
    } catch (const std::exception& error) {
      const std::string what = error.what();
      EXPECT_LT(what.size(), 2 * mk::kMostQuotedCharacters + 200) << what.substr(0, 300);
      EXPECT_NE(what.find("\u2026"), std::string::npos) << what.substr(0, 300);
    }
  }
}

// What the toolkit refuses while markup is built is a fault of the markup, positioned at the value that
// asks for it; the load fails, and the application's main page stays as it was and can still be drawn.
// An implicit style that gives every content view one content view from the resources as content would
// make that view its own content; a style chain one longer than the toolkit allows is refused too.
TEST(HostileMarkupTest, RefusalsOfTheToolkitAreMarkupErrorsAtTheValueAndLeaveThePageDrawable) {
  std::string chain =
      "  <ContentPage.Resources><ResourceDictionary>\n    <Style x:Key=\"S0\" TargetType=\"Label\" />\n";
  for (int i = 1; i <= ui::Style::kMostBasedOn + 1; ++i) {
    chain += "    <Style x:Key=\"S" + std::to_string(i) + "\" TargetType=\"Label\"\n" +
             "           BasedOn=\"{StaticResource S" + std::to_string(i - 1) + "}\" />\n";
  }
  chain += "  </ResourceDictionary></ContentPage.Resources>";
  struct Case {
    std::string body;
    mk::SourcePosition at;
    std::string says;
  };
  const Case cases[] = {
      {"  <ContentPage.Resources><ResourceDictionary>\n"
       "    <ContentView x:Key=\"Loop\" />\n"
       "    <Style TargetType=\"ContentView\">\n"
       "      <Setter Property=\"Content\" Value=\"{StaticResource Loop}\" />\n"
       "    </Style>\n"
       "  </ResourceDictionary></ContentPage.Resources>\n"
       "  <ContentView />",
       {8, 3},
       "an element cannot be its own ancestor"},
      {chain, {3 + 2 * (ui::Style::kMostBasedOn + 1), 12}, "based on 64 styles in a chain at most"},
  };
  ui::headless::HeadlessScreen screen;
  auto page = load("  <Label Text=\"before\" />");
  screen.show(page);
  for (const auto& test : cases) {
    try {
      mk::MarkupLoader::load(*page, host_markup(test.body));
      ADD_FAILURE() << "no error for: " << test.says;
    } catch (const mk::MarkupError& error) {
      EXPECT_EQ(error.position(), test.at) << error.what();
      EXPECT_NE(std::string(error.what()).find(test.says), std::string::npos) << error.what();
    }
    EXPECT_EQ(content_text(*page), "before");
    EXPECT_NE(screen.dump().find("before"), std::string::npos);
  }
}

}  // namespace
}  // namespace tests::markup
