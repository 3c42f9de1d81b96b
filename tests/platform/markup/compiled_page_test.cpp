// The compiled page pattern: BuildLayout and run-time loading build the same tree; the run-time check
// decides which runs; names, fields, cells and handlers behave alike on both roads.

#include <gtest/gtest.h>

#include <functional>

#include "platform/files/embedded_resources.h"
#include "platform/markup/markup_loader.h"
#include "platform/markup/resource_loader.h"
#include "platform/markup/testing/tree_comparison.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/elements/name_scope.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/elements/style.h"
#include "platform/ui/layouts/layout.h"
#include "platform/ui/views/cells.h"
#include "platform/ui/views/menu_item.h"
#include "tests/platform/markup/provider_guard.h"
#include "tests/platform/markup/sample/sample_page.h"

namespace tests::markup {
namespace {

namespace mk = platform::markup;

// Reads the page's markup from the resources embedded under kModule. A missing resource gives an
// empty string, which make_page would still hand over as provided markup, not as "no answer".
std::string sample_markup() {
  auto bytes = platform::files::find_embedded_resource(kModule, "Markup/SamplePage.xml");
  return bytes ? std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()) : std::string();
}

// How a page gets its tree: from BuildLayout, or from markup text parsed at run time.
enum class Road { Compiled, Loaded };

// Gives the parameterized tests a readable suffix in place of an index. The test framework needs
// these names to be unique and free of spaces and punctuation.
std::string road_name(const ::testing::TestParamInfo<Road>& info) {
  return info.param == Road::Compiled ? "Compiled" : "Loaded";
}

// Shared helpers, kept free of a test framework base so that both the plain and the parameterized
// fixture can inherit them beside their own base.
class SamplePages {
 protected:
  // A page built by BuildLayout, or by run-time loading of the same markup (the markup-text provider
  // supplies it).
  std::shared_ptr<SamplePage> make_page(Road road) {
    // The provider has to be in place before the page is made, because making the page decides the
    // road. On the compiled road none is set, and BuildLayout runs.
    if (road == Road::Loaded) {
      mk::MarkupLoader::set_markup_text_provider([this](const platform::rtti::Type* type) {
        // Counts every question, also those about other types that get no answer.
        ++provider_calls_;
        return type == &platform::rtti::type_of<SamplePage>() ? std::optional<std::string>(sample_markup())
                                                              : std::nullopt;
      });
    }
    auto page = std::make_shared<SamplePage>();
    // Cleared at once, so a compiled page made next is not loaded by mistake and no provider keeps
    // pointing at this fixture.
    mk::MarkupLoader::set_markup_text_provider({});
    return page;
  }

  static std::shared_ptr<SampleViewModel> view_model(
      std::initializer_list<std::pair<const char*, double>> items) {
    auto model = std::make_shared<SampleViewModel>();
    for (const auto& [title, quantity] : items) {
      model->items()->add(std::make_shared<SampleItem>(title, quantity));
    }
    return model;
  }

  ProviderGuard guard_;
  // Stays 0 as long as only compiled pages are made, which is how a test proves which road ran.
  int provider_calls_ = 0;
};

// For tests that compare the roads or make both kinds of page themselves; EachRoadTest below takes
// its road as a parameter instead.
class CompiledPageTest : public ::testing::Test, public SamplePages {};
class EachRoadTest : public ::testing::TestWithParam<Road>, public SamplePages {};

TEST_F(CompiledPageTest, BothRoadsBuildEqualTreesAlsoWithCells) {
  auto compiled = make_page(Road::Compiled);
  EXPECT_EQ(provider_calls_, 0);
  auto loaded = make_page(Road::Loaded);
  EXPECT_GT(provider_calls_, 0);
  // No value means no difference was found. The trees are compared once without data and again
  // below with cells made from items.
  EXPECT_EQ(mk::testing::first_difference(*compiled, *loaded), std::nullopt);

  // Each page gets its own model with equal contents, so the trees cannot match merely by sharing
  // items.
  compiled->set_binding_context(view_model({{"Bolts", 12.5}, {"Nuts", 3}}));
  loaded->set_binding_context(view_model({{"Bolts", 12.5}, {"Nuts", 3}}));
  // A list makes its cells when they are first asked for (or at its first layout): ask both.
  ASSERT_EQ(compiled->ItemList->cells().size(), 2u);
  ASSERT_EQ(loaded->ItemList->cells().size(), 2u);
  EXPECT_EQ(mk::testing::first_difference(*compiled, *loaded), std::nullopt);
}

// Guards the comparison itself: if it overlooked a kind of difference, the equality test above
// would pass for unequal trees. Each case changes one thing and expects the report to name it.
TEST_F(CompiledPageTest, TheComparisonSeesEachKindOfDifference) {
  struct Case {
    // Text that must occur somewhere in the reported difference.
    const char* says;
    std::function<void(SamplePage&)> change;
  };
  const Case cases[] = {
      {"Text", [](SamplePage& page) { page.Footer->set_text("Changed"); }},
      {"ToolbarItems", [](SamplePage& page) { page.toolbar_items().clear(); }},
      {"style identifier", [](SamplePage& page) { page.Search->set_style_id("Other"); }},
      {"Setters",
       [](SamplePage& page) {
         // The setter is picked by position, so reordering the setters of CaptionStyle changes
         // which one this case touches.
         auto style = page.resources()->at("CaptionStyle").as<std::shared_ptr<ui::Style>>();
         style->setters().at(1)->set_value(ui::LayoutOptions::End);
       }},
      {"binding path",
       [](SamplePage& page) {
         // This test sets no binding context, so the difference has to be found in the binding's
         // path and not in a value it delivered.
         page.ItemList->set_binding(ui::ListView::ItemsSourceProperty, ui::Binding::create("Other"));
       }},
      {"ItemTemplate",
       [](SamplePage& page) {
         page.ItemList->set_item_template(std::make_shared<ui::DataTemplate>(
             []() -> platform::rtti::ObjectPtr { return std::make_shared<ui::ViewCell>(); }));
       }},
  };
  auto compiled = make_page(Road::Compiled);
  for (const auto& test : cases) {
    // A fresh page for each case keeps the changes from piling up; the compiled page is never
    // changed and serves them all.
    auto loaded = make_page(Road::Loaded);
    test.change(*loaded);
    auto difference = mk::testing::first_difference(*compiled, *loaded);
    // Has to stop the test here, since the next line reads the difference.
    ASSERT_TRUE(difference.has_value()) << test.says;
    EXPECT_NE(difference->find(test.says), std::string::npos) << *difference;
  }
}

TEST_P(EachRoadTest, NamedElementsAreFieldsAndKeepAStyleIdAlreadySet) {
  auto page = make_page(GetParam());
  // The page itself carries a name too, so its field must point back at the page.
  EXPECT_EQ(page->Root.get(), page.get());
  ASSERT_TRUE(page->Search && page->ItemList && page->Footer);
  EXPECT_EQ(page->Search->style_id(), "Search");
  EXPECT_EQ(page->ItemList->style_id(), "ItemList");
  // Search and ItemList take their names as style ids, but the footer already had one from
  // TaggedLabel, and naming it must not overwrite that.
  EXPECT_EQ(page->Footer->style_id(), TaggedLabel::kStyleId);
  EXPECT_EQ(page->Footer->text(), SampleTexts::Footer);
  auto scope = ui::NameScope::get_name_scope(*page);
  ASSERT_TRUE(scope);
  EXPECT_EQ(scope->find_object("Footer"), page->Footer.get());
  // Root, Search, ItemList and Footer make up the four. TitleLabel, named inside the cell
  // template, does not count here.
  EXPECT_EQ(scope->size(), 4u);
}

// The page has a field that refers to itself and handlers that run on it. If one of these owned
// the page, the cycle would keep it alive after its last outside owner is gone, and the weak
// pointer would not expire.
TEST_P(EachRoadTest, ThePageDoesNotKeepItselfAlive) {
  auto page = make_page(GetParam());
  page->set_binding_context(view_model({{"Bolts", 1}}));
  std::weak_ptr<SamplePage> weak = page;
  page.reset();
  EXPECT_TRUE(weak.expired());
}

// Every cell made from the template repeats the name TitleLabel. Looking it up in a cell's scope
// must give that cell's own label, and the page's scope must not know the name at all.
TEST_P(EachRoadTest, EachCellHasItsOwnNameScope) {
  auto page = make_page(GetParam());
  page->set_binding_context(view_model({{"Bolts", 12.5}, {"Nuts", 3}}));
  const auto& cells = page->ItemList->cells();
  ASSERT_EQ(cells.size(), 2u);
  // Plain pointers are enough, as the page keeps the cells and their labels alive to the end of
  // the test.
  std::vector<ui::Label*> titles;
  for (const auto& cell : cells) {
    auto scope = ui::NameScope::get_name_scope(*cell);
    ASSERT_TRUE(scope);
    auto* title = dynamic_cast<ui::Label*>(scope->find_object("TitleLabel"));
    ASSERT_NE(title, nullptr);
    titles.push_back(title);
  }
  EXPECT_NE(titles[0], titles[1]);
  EXPECT_EQ(titles[0]->text(), "Bolts");
  EXPECT_EQ(titles[1]->text(), "Nuts");
  EXPECT_EQ(ui::NameScope::get_name_scope(*page)->find_object("TitleLabel"), nullptr);
}

TEST_P(EachRoadTest, BindingsStylesAndResourcesTakeEffect) {
  auto page = make_page(GetParam());
  auto model = view_model({{"Bolts", 12.5}});
  page->set_binding_context(model);
  EXPECT_EQ(page->ItemList->items().size(), 1u);
  // Changed after the context was set, so the list can follow only if the binding listens for
  // changes.
  model->set_is_busy(true);
  EXPECT_TRUE(page->ItemList->is_refreshing());
  EXPECT_EQ(page->Search->background_color(), ui::Color::from_rgb(0x51, 0xA5, 0x4D));
  EXPECT_EQ(page->ItemList->caching_strategy(), ui::ListViewCachingStrategy::RecycleElement);
  auto* cell = dynamic_cast<ui::ViewCell*>(page->ItemList->cells().front().get());
  ASSERT_NE(cell, nullptr);
  auto grid = cell->view();
  // Walks the cell by position: the first child of its view is a stack, and the second child of
  // that stack is the quantity label. Rearranging the cell template means adjusting these steps.
  auto stack = std::dynamic_pointer_cast<ui::Layout>(grid->logical_children().front());
  auto quantity = std::dynamic_pointer_cast<ui::Label>(stack->children().at(1));
  // The quantity 12.5 is shown with two decimals, so the binding's format was applied.
  EXPECT_EQ(quantity->text(), "12.50");
  EXPECT_EQ(quantity->font_size(), 12.0);  // the iOS value of the per-platform size, through the style
  EXPECT_EQ(quantity->text_color(), ui::Color::from_rgba(0x4E, 0x4E, 0x4E, 0xFF));
}

TEST_P(EachRoadTest, HandlersRunOnThePage) {
  auto page = make_page(GetParam());
  auto model = view_model({{"Bolts", 1}, {"Nuts", 2}});
  page->set_binding_context(model);
  // Acts as the user typing, so the search handler must run once and note "bo" on the page.
  page->Search->input_text("bo");
  EXPECT_EQ(page->searches, std::vector<std::string>{"bo"});
  page->ItemList->select_row(1);
  ASSERT_EQ(page->selected.size(), 1u);
  // Compares identity: the handler gets the model's own second item, "Nuts", and not a copy.
  EXPECT_EQ(page->selected.front().object(), model->items()->at(1));
  page->toolbar_items().at(0)->activate();
  EXPECT_EQ(page->saves, 1);
  // Row 1 is selected by now, yet the action is run on the cell of row 0. It must report "Bolts",
  // which shows that it carries its own row's item and not the selected one.
  auto* cell = dynamic_cast<ui::Cell*>(page->ItemList->cells().front().get());
  cell->context_actions().at(0)->activate();
  ASSERT_EQ(page->infos.size(), 1u);
  EXPECT_EQ(page->infos.front().object(), model->items()->at(0));
}

// Runs each EachRoadTest test twice, once per road, and road_name supplies the endings Compiled
// and Loaded.
INSTANTIATE_TEST_SUITE_P(BothRoads, EachRoadTest, ::testing::Values(Road::Compiled, Road::Loaded), road_name);

// The run-time check: with no provider, BuildLayout builds; a provider's markup replaces the compiled
// layout; a provider that answers none leaves the compiled layout in charge.
class RuntimeCheckTest : public ::testing::Test {
 protected:
  // Its title, "Other", differs from the compiled page's "Items", so the title alone tells which
  // layout a page was built from.
  static std::string other_markup() {
    return R"(<ContentPage xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup" Title="Other">
                <Label x:Name="Footer" Text="from the provider" />
              </ContentPage>)";
  }
  ProviderGuard guard_;
};

TEST_F(RuntimeCheckTest, WithoutProvidersThePageIsBuiltByItsCompiledLayout) {
  auto page = std::make_shared<SamplePage>();
  EXPECT_EQ(page->title(), "Items");
  // Asks the run-time check directly, so the title above is known to come from the compiled layout
  // and not from markup that happens to agree.
  EXPECT_FALSE(mk::MarkupLoader::provides_markup(kModule, "Markup/SamplePage.xml", *page));
}

TEST_F(RuntimeCheckTest, ProvidersThatAnswerNoneLeaveTheCompiledLayout) {
  int asked = 0;
  mk::MarkupLoader::set_markup_text_provider([&](const platform::rtti::Type*) {
    ++asked;
    return std::optional<std::string>();
  });
  std::vector<std::string> paths;
  mk::ResourceLoader::set_markup_provider(
      [&](const std::optional<std::string>& module, const std::string& path) {
        // Joins module and path into one string, so a single comparison checks both. A request
        // without a module would begin with a slash.
        paths.push_back(module.value_or("") + "/" + path);
        return std::optional<std::string>();
      });
  auto page = std::make_shared<SamplePage>();
  EXPECT_EQ(page->title(), "Items");
  // Both providers are asked exactly once for the page, and an empty answer from the first does
  // not keep the second from being asked.
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(paths, std::vector<std::string>{"Tests.Markup/Markup/SamplePage.xml"});
}

TEST_F(RuntimeCheckTest, AProvidersMarkupReplacesTheCompiledLayout) {
  mk::MarkupLoader::set_markup_text_provider([](const platform::rtti::Type* type) {
    return type == &platform::rtti::type_of<SamplePage>() ? std::optional<std::string>(other_markup())
                                                          : std::nullopt;
  });
  auto page = std::make_shared<SamplePage>();
  EXPECT_EQ(page->title(), "Other");
  ASSERT_TRUE(page->Footer);
  EXPECT_EQ(page->Footer->text(), "from the provider");
  EXPECT_EQ(page->Search, nullptr);  // the provided markup names no search bar
}

TEST_F(RuntimeCheckTest, TheQueryProviderIsAskedFirstWithModulePathAndPage) {
  const platform::rtti::Object* instance = nullptr;
  mk::ResourceLoader::query_provider_ = [&](const platform::rtti::Value& query) -> platform::rtti::Value {
    auto asked = std::dynamic_pointer_cast<mk::ResourceLoadingQuery>(query.object());
    // An empty value means no answer, so a query for some other resource is left to the next
    // provider.
    if (asked->assembly_name() != kModule || asked->resource_path() != "Markup/SamplePage.xml") {
      return {};
    }
    // Kept only to compare addresses below: the query must carry the very page being built.
    instance = asked->instance().object().get();
    auto response = std::make_shared<mk::ResourceLoadingResponse>();
    response->set_resource_content(other_markup());
    return platform::rtti::ObjectPtr(response);
  };
  mk::ResourceLoader::set_markup_provider(
      [](const std::optional<std::string>&, const std::string&) -> std::optional<std::string> {
        // FAIL cannot stand here, as it returns without a value and this lambda has to return one.
        ADD_FAILURE() << "the path-based provider is asked only when the query-based one answers none";
        return std::nullopt;
      });
  auto page = std::make_shared<SamplePage>();
  EXPECT_EQ(page->title(), "Other");
  EXPECT_EQ(instance, page.get());
}

}  // namespace
}  // namespace tests::markup
