/*
 * Covers how an element arrives at a property value or a resource. Values set on the element win
 * over its style, a style's own setters win over those it is based on, and an explicit style
 * replaces an implicit one. Resources are searched from the element upwards and then in the
 * application, and within a dictionary the own entries come before the merged ones. The fixture's
 * application holds the outermost resources, and setting its main page brings elements into its
 * tree.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/elements/style.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui {
namespace {

class ThemeDictionary : public ResourceDictionary {
  PLATFORM_RTTI_OBJECT(ThemeDictionary)
 public:
  // Fills itself while it is constructed, so an instance made from the type alone already has its
  // entries.
  ThemeDictionary() {
    add("Accent", Color::Red);
    add("Shared", std::string("from theme"));
  }
};

class CustomNavigationPage : public NavigationPage {
  // Adds nothing to the base except a type of its own, which is what the test of exact type
  // matching needs.
  PLATFORM_RTTI_OBJECT(CustomNavigationPage)
 public:
  using NavigationPage::NavigationPage;
};

class StyleTest : public ::testing::Test {
 protected:
  // Created for each test. Elements reach its resources without being handed the application, even
  // before they are in its tree.
  std::shared_ptr<Application> app_ = std::make_shared<Application>();
};

TEST_F(StyleTest, ValuesSetOnTheElementWinOverTheStyleInAnyOrder) {
  auto style = std::make_shared<Style>(rtti::type_of<Button>());
  style->add_setter(VisualElement::BackgroundColorProperty, Color::Green)
      .add_setter(Button::TextColorProperty, Color::White)
      .add_setter(Button::CornerRadiusProperty, std::int32_t{5})
      .add_setter(VisualElement::HeightRequestProperty, 40.0);
  auto button = std::make_shared<Button>();
  button->set_background_color(Color::Crimson);  // before the style
  button->set_style(style);
  button->set_text_color(Color::Black);  // after the style
  EXPECT_EQ(button->background_color(), Color::Crimson);
  EXPECT_EQ(button->text_color(), Color::Black);
  // Only the style sets the corner radius and the height, so its values come through.
  EXPECT_EQ(button->corner_radius(), 5);
  EXPECT_EQ(button->height_request(), 40.0);
  // Clearing the element's own value uncovers the style's White, which was kept underneath while
  // Black was in force.
  button->clear_value(Button::TextColorProperty);
  EXPECT_EQ(button->text_color(), Color::White);
  // Taking the style away removes only what it supplied: the text colour falls back to the
  // default, while Crimson, set on the element, stays.
  button->set_style(nullptr);
  EXPECT_EQ(button->text_color(), Color::Default);
  EXPECT_EQ(button->background_color(), Color::Crimson);
}

TEST_F(StyleTest, BasedOnSettersComeFirstAndTheOwnOnesOverride) {
  auto base = std::make_shared<Style>(rtti::type_of<Element>());
  base->add_setter(VisualElement::BackgroundColorProperty, Color::Blue)
      .add_setter(Label::TextColorProperty, Color::Red);
  auto derived = std::make_shared<Style>(rtti::type_of<Label>());
  // The base targets Element and the derived style Label, so a style may build on one made for a
  // more general type.
  derived->set_based_on(base);
  derived->add_setter(Label::TextColorProperty, Color::Green);
  auto label = std::make_shared<Label>();
  label->set_style(derived);
  // Blue comes from the base alone. Both styles set the text colour, and the derived one is
  // applied last, so Green replaces Red.
  EXPECT_EQ(label->background_color(), Color::Blue);
  EXPECT_EQ(label->text_color(), Color::Green);
  // Accepting this would close a circle, base on derived on base, and walking the chain would not
  // end.
  EXPECT_THROW(base->set_based_on(derived), InvalidOperationError);
  // A style for another element type is refused.
  EXPECT_THROW(std::make_shared<Button>()->set_style(derived), std::invalid_argument);
}

// Applying a style walks its chain (recursively), so the chain is bounded where it is made.
TEST_F(StyleTest, AStyleIsBasedOnAChainOfBoundedLength) {
  auto chain = std::make_shared<Style>(rtti::type_of<Label>());
  // The loop leaves a chain whose head has kMostBasedOn - 1 styles beneath it. The style called
  // last then has exactly kMostBasedOn beneath it and is accepted; one more is refused. With a
  // bound of 3, the loop runs twice and the fourth link throws.
  for (int i = 1; i < Style::kMostBasedOn; ++i) {
    auto next = std::make_shared<Style>(rtti::type_of<Label>());
    next->set_based_on(chain);
    chain = next;
  }
  auto last = std::make_shared<Style>(rtti::type_of<Label>());
  last->set_based_on(chain);
  EXPECT_THROW(std::make_shared<Style>(rtti::type_of<Label>())->set_based_on(last), InvalidOperationError);
}

TEST_F(StyleTest, ImplicitStylesApplyToExactlyTheirTypeOnceInTheTree) {
  auto bar_style = std::make_shared<Style>(rtti::type_of<NavigationPage>());
  bar_style->add_setter(NavigationPage::BarTextColorProperty, Color::White)
      .add_setter(NavigationPage::BarBackgroundColorProperty, Color::from_hex("#51A54D"));
  // Added without a key, so the dictionary files it under the full name of its target type, and it
  // then applies to pages of that type without being set on them.
  app_->resources()->add(bar_style);
  EXPECT_TRUE(app_->resources()->contains_key("Platform.Ui.NavigationPage"));

  auto detail = std::make_shared<NavigationPage>(std::make_shared<ContentPage>());
  auto own_colour = std::make_shared<NavigationPage>(std::make_shared<ContentPage>());
  own_colour->set_bar_text_color(Color::LightGray);
  auto derived = std::make_shared<CustomNavigationPage>(std::make_shared<ContentPage>());
  auto main = std::make_shared<MasterDetailPage>();
  main->set_master(derived);
  main->set_detail(detail);
  app_->set_main_page(main);
  EXPECT_EQ(detail->bar_background_color(), Color::from_hex("#51A54D"));
  EXPECT_EQ(detail->bar_text_color(), Color::White);
  // This page is in the same tree and derives from NavigationPage, but an implicit style matches
  // the exact type only.
  EXPECT_EQ(derived->bar_text_color(), Color::Default);
  // Brings the page into the tree after the main page was set. It still gets the style's bar
  // background, while its own text colour wins.
  main->set_detail(own_colour);
  EXPECT_EQ(own_colour->bar_text_color(), Color::LightGray);
  EXPECT_EQ(own_colour->bar_background_color(), Color::from_hex("#51A54D"));
  // An explicit style replaces the implicit one.
  auto plain = std::make_shared<Style>(rtti::type_of<NavigationPage>());
  plain->add_setter(NavigationPage::BarTextColorProperty, Color::Black);
  detail->set_style(plain);
  EXPECT_EQ(detail->bar_text_color(), Color::Black);
  // The explicit style has no setter for the background, and nothing of the implicit style is left
  // to fill the gap.
  EXPECT_EQ(detail->bar_background_color(), Color::Default);
}

TEST_F(StyleTest, SettersKeepTheValueTheyWereBuiltWith) {
  app_->resources()->add("Primary", Color::Green);
  auto style = std::make_shared<Style>(rtti::type_of<Label>());
  // The look-up happens now and the setter receives the value Green, not the key, so changing
  // "Primary" to Red afterwards does not reach the style.
  style->add_setter(Label::TextColorProperty, app_->resources()->at("Primary"));
  app_->resources()->set("Primary", Color::Red);
  auto label = std::make_shared<Label>();
  label->set_style(style);
  EXPECT_EQ(label->text_color(), Color::Green);
}

TEST_F(StyleTest, ResourcesAreFoundFromTheElementUpToTheApplication) {
  app_->resources()->add("Shared", std::string("from app"));
  app_->resources()->add("AppOnly", std::string("app"));
  auto page = std::make_shared<ContentPage>();
  auto stack = std::make_shared<StackLayout>();
  auto label = std::make_shared<Label>();
  stack->children().add(label);
  page->set_content(stack);
  // The key is now in the page and in the application; the page is nearer to the label and wins.
  page->resources()->add("Shared", std::string("from page"));
  EXPECT_EQ(label->try_find_resource("Shared")->as<std::string>(), "from page");
  EXPECT_EQ(label->try_find_resource("AppOnly")->as<std::string>(), "app");  // before it is in the app's tree
  EXPECT_FALSE(label->try_find_resource("Missing"));
  app_->set_main_page(page);
  // An entry added later and closer to the label hides those further up from then on.
  stack->resources()->add("Shared", std::string("from stack"));
  EXPECT_EQ(label->try_find_resource("Shared")->as<std::string>(), "from stack");
  // The chain that compiled markup hands over, innermost first.
  std::vector<rtti::Object*> chain{label.get(), stack.get(), page.get()};
  // None of the three objects in the chain holds this key, so the search goes on to the
  // application.
  EXPECT_EQ(require_resource_in_chain(chain, "AppOnly").as<std::string>(), "app");
  // Unlike try_find_resource, which gives an empty result, this look-up throws for an unknown key.
  EXPECT_THROW(require_resource_in_chain(chain, "Missing"), KeyNotFoundError);
}

TEST_F(StyleTest, MergedDictionariesAreSearchedAfterTheOwnEntries) {
  auto dictionary = std::make_shared<ResourceDictionary>();
  dictionary->add("Shared", std::string("own"));
  // Takes a type and not an object: the dictionary makes its own instance, which merged_instance
  // returns.
  dictionary->set_merged_with(&rtti::type_of<ThemeDictionary>());
  ASSERT_NE(dictionary->merged_instance(), nullptr);
  EXPECT_EQ(dictionary->at("Shared").as<std::string>(), "own");
  EXPECT_EQ(dictionary->at("Accent").as<Color>(), Color::Red);
  auto first = std::make_shared<ResourceDictionary>();
  first->add("Late", std::string("first"));
  auto second = std::make_shared<ResourceDictionary>();
  second->add("Late", std::string("second"));
  dictionary->merged_dictionaries()->add(first);
  dictionary->merged_dictionaries()->add(second);
  // Both merged dictionaries hold this key, and the one added last wins.
  EXPECT_EQ(dictionary->at("Late").as<std::string>(), "second");
  // Counts the own entries only, here "Shared", and leaves out what was merged in.
  EXPECT_EQ(dictionary->count(), 1);
  EXPECT_THROW(dictionary->at("Nowhere"), KeyNotFoundError);
  // add refuses a key that the dictionary itself already holds, whatever the type of the new
  // value; set is the call that replaces one.
  EXPECT_THROW(dictionary->add("Shared", 1.0), InvalidOperationError);
  EXPECT_THROW(dictionary->set_merged_with(&rtti::type_of<Label>()), InvalidOperationError);
  // Entries keep their order and their keys after one goes.
  dictionary->add("Next", std::string("next"));
  dictionary->add("Last", std::string("last"));
  // The removed entry stands between the other two, so "Last" moves up a place and must still be
  // found by its key.
  EXPECT_TRUE(dictionary->remove("Next"));
  EXPECT_EQ(dictionary->keys(), (std::vector<std::string>{"Shared", "Last"}));
  EXPECT_EQ(dictionary->at("Last").as<std::string>(), "last");
  EXPECT_FALSE(dictionary->contains_key("Next"));
  dictionary->set("Last", std::string("changed"));
  EXPECT_EQ(dictionary->at("Last").as<std::string>(), "changed");
  EXPECT_TRUE(dictionary->remove("Last"));

  // The names the live link reaches: MergedWith, the private merged instance, the merged collection.
  const rtti::Type& type = rtti::type_of<ResourceDictionary>();
  bool found_field = false;
  for (const auto& field : type.declared_fields()) {
    if (field->name == "mergedInstance_") {
      // The field has to be marked private and must hold the same object that merged_instance
      // returns.
      found_field = field->is_private() && field->get(dictionary).object() == dictionary->merged_instance();
    }
  }
  EXPECT_TRUE(found_field);
  auto collection = dictionary->merged_dictionaries();
  EXPECT_EQ(collection->runtime_type().full_name(),
            "Platform.Ui.ObservableCollection<Platform.Ui.ResourceDictionary>");
}

TEST_F(StyleTest, ResourceChangesReachImplicitStylesOfShownElements) {
  auto page = std::make_shared<NavigationPage>(std::make_shared<ContentPage>());
  app_->set_main_page(page);
  EXPECT_EQ(page->bar_text_color(), Color::Default);
  auto style = std::make_shared<Style>(rtti::type_of<NavigationPage>());
  style->add_setter(NavigationPage::BarTextColorProperty, Color::Orange);
  // The page is already shown when the style arrives, so the change has to travel from the
  // dictionary to the page. Clearing the dictionary below takes the colour away in the same
  // manner.
  app_->resources()->add(style);
  EXPECT_EQ(page->bar_text_color(), Color::Orange);
  app_->resources()->clear();
  EXPECT_EQ(page->bar_text_color(), Color::Default);
}

}  // namespace

PLATFORM_RTTI_REGISTER(ThemeDictionary, "Tests.Ui.ThemeDictionary", "Tests.Ui") {
  // set_merged_with is given only the type, so the instance has to come from this constructor.
  type.base<ResourceDictionary>().constructor();
}
PLATFORM_RTTI_REGISTER(CustomNavigationPage, "Tests.Ui.CustomNavigationPage", "Tests.Ui") {
  type.base<NavigationPage>().constructor();
}

}  // namespace platform::ui
