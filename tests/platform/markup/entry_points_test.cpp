// What other code reaches by name only (the live link): the resource loader's provider hooks with the
// query and response types, the markup-resource attribute, loading markup into an object and the
// generic find-element-by-name.

#include <gtest/gtest.h>

#include "platform/markup/resource_loader.h"
#include "platform/ui/views/text_views.h"
#include "tests/platform/markup/provider_guard.h"
#include "tests/platform/markup/sample/sample_page.h"

namespace tests::markup {
namespace {

using rtti::Type;
using rtti::Value;
namespace mk = platform::markup;

// Finds types, properties, fields and methods in the runtime type registry by their string names,
// then reads, sets or invokes them with values wrapped in rtti::Value; static members take an
// empty Value as their object. The tests compare the outcome with the same types used directly
// from C++. A missing type or generic method throws at once, while a missing property or field
// comes back as null for the caller to check. The provider hooks are static members that pages
// consult while they are constructed, so a hook must be installed before the page that should see
// it.
const Type& type_named(std::string_view name) {
  const Type* type = rtti::Registry::instance().find_type(name);
  if (type == nullptr) {
    throw std::runtime_error("no type " + std::string(name));
  }
  return *type;
}

// Compares names one by one and returns the first match, or null if none fits. It touches nothing
// but `name`, so it serves properties, fields and methods alike.
template <class Member>
const Member* member_named(const std::vector<const Member*>& members, std::string_view name) {
  for (const Member* member : members) {
    if (member->name == name) {
      return member;
    }
  }
  return nullptr;
}

// Finds the open method by name, then closes it over a single type argument; the result can be
// invoked directly.
const rtti::MethodInfo& generic_method(std::string_view type, std::string_view name, const Type& argument) {
  const auto* method = member_named(type_named(type).methods(), name);
  if (method == nullptr) {
    throw std::runtime_error("no method " + std::string(name));
  }
  return method->make_generic(argument);
}

TEST(EntryPointsTest, TheProviderHooksAreFoundAndInstalledByName) {
  ProviderGuard guard;
  const Type& loader = type_named("Platform.Ui.Markup.ResourceLoader");
  const auto* provider = member_named(loader.properties(), "MarkupProvider");
  ASSERT_NE(provider, nullptr);
  ASSERT_TRUE(provider->is_static);
  const Type& two_arguments = type_named("Platform.Func<Platform.String,Platform.String,Platform.String>");
  const Type& one_argument = type_named("Platform.Func<Platform.String,Platform.String>");
  // Types are compared by address, which relies on the registry holding one Type object per type.
  EXPECT_EQ(provider->property_type, &two_arguments);
  EXPECT_NE(&one_argument, &two_arguments);

  // The toolkit's own provider is in force and supplies nothing.
  auto own = provider->get({}).as<mk::PathMarkupProvider>();
  EXPECT_EQ(own("Tests.Markup", "Markup/SamplePage.xml"), std::nullopt);

  // The provider below writes here through a reference and is not taken out before the second page
  // is made, so this vector has to outlive both pages.
  std::vector<std::string> asked;
  provider->set(
      {},
      Value(mk::PathMarkupProvider([&](const std::optional<std::string>& module, const std::string& path) {
        // A request without a module would be recorded as "?/Markup/SamplePage.xml" and fail the
        // comparison below instead of being lost.
        asked.push_back(module.value_or("?") + "/" + path);
        return std::optional<std::string>();
      })));
  auto page = std::make_shared<SamplePage>();
  // Comparing the whole vector also proves that constructing one page asks the provider exactly
  // once.
  EXPECT_EQ(asked, std::vector<std::string>{"Tests.Markup/Markup/SamplePage.xml"});

  const auto* query_field = member_named(loader.fields(), "QueryProvider");
  ASSERT_NE(query_field, nullptr);
  EXPECT_TRUE(query_field->get({}).is_null());
  const Type& query_type = type_named("Platform.Ui.Markup.ResourceLoadingQuery");
  const Type& response_type = type_named("Platform.Ui.Markup.ResourceLoadingResponse");
  // The result is dropped on purpose: the look-up throws if this function type is not registered.
  type_named(
      "Platform.Func<Platform.Ui.Markup.ResourceLoadingQuery,Platform.Ui.Markup.ResourceLoadingResponse>");
  query_field->set({}, Value(mk::QueryMarkupProvider([&](const Value& query) -> Value {
                     // Read and answer by name, as a caller without the toolkit's headers would.
                     std::string path =
                         member_named(query_type.properties(), "ResourcePath")->get(query).as<std::string>();
                     std::string module =
                         member_named(query_type.properties(), "AssemblyName")->get(query).as<std::string>();
                     // An empty Value declines the request, so markup for other paths or modules
                     // is not replaced.
                     if (path != "Markup/SamplePage.xml" || module != kModule) {
                       return {};
                     }
                     Value response = response_type.create_instance();
                     member_named(response_type.properties(), "ResourceContent")
                         ->set(response,
                               std::string(R"(<ContentPage xmlns="urn:varrowick:ui" Title="Queried" />)"));
                     return response;
                   })));
  page = std::make_shared<SamplePage>();
  // This title stands in the response's markup alone, so the second page was built from the answer
  // and not from markup kept from the first.
  EXPECT_EQ(page->title(), "Queried");
}

TEST(EntryPointsTest, TheMarkupResourceAttributeMapsThePathToThePageType) {
  auto module = rtti::Registry::instance().find_assembly(kModule);
  ASSERT_TRUE(module);
  const Type& attribute_type = type_named("Platform.Ui.Markup.MarkupResourceAttribute");
  int found = 0;
  for (const auto& attribute : module->custom_attributes()) {
    if (&attribute.attribute_type() != &attribute_type) {
      continue;
    }
    Value instance = attribute.instance;
    EXPECT_EQ(member_named(attribute_type.properties(), "ResourcePath")->get(instance).as<std::string>(),
              "Markup/SamplePage.xml");
    EXPECT_EQ(member_named(attribute_type.properties(), "Type")->get(instance).as<const Type*>(),
              &rtti::type_of<SamplePage>());
    ++found;
  }
  // Without this count the test would pass if no attribute matched, since the checks in the loop
  // would never run.
  EXPECT_EQ(found, 1);
}

TEST(EntryPointsTest, LoadFromMarkupAndFindByNameWorkByName) {
  ProviderGuard guard;
  auto page = std::make_shared<ui::ContentPage>();
  const auto& load = generic_method("Platform.Ui.Markup.MarkupExtensions", "LoadFromMarkup",
                                    rtti::type_of<ui::ContentPage>());
  Value loaded = load.invoke({}, {Value(page), std::string(R"(
      <ContentPage xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup" x:Name="Self">
        <Label x:Name="Caption" Text="Loaded" />
      </ContentPage>)")});
  // The markup is loaded into the object passed in, and that same object is returned.
  EXPECT_EQ(loaded.object(), page);

  const auto& find_label =
      generic_method("Platform.Ui.Markup.NameScopeExtensions", "FindByName", rtti::type_of<ui::Label>());
  auto label = find_label.invoke({}, {Value(page), std::string("Caption")}).as<std::shared_ptr<ui::Label>>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "Loaded");
  EXPECT_TRUE(find_label.invoke({}, {Value(page), std::string("Self")}).is_null());  // not a label
  EXPECT_TRUE(find_label.invoke({}, {Value(page), std::string("Missing")}).is_null());

  // The page found by its own name comes back without ownership: a field holding it does not keep it.
  const auto& find_page = generic_method("Platform.Ui.Markup.NameScopeExtensions", "FindByName",
                                         rtti::type_of<ui::ContentPage>());
  auto self = find_page.invoke({}, {Value(page), std::string("Self")}).as<std::shared_ptr<ui::ContentPage>>();
  EXPECT_EQ(self.get(), page.get());
  // `loaded` shares ownership of the page and must let go before the count. The one owner left is
  // `page`, which shows that `self` adds none.
  loaded = {};
  EXPECT_EQ(page.use_count(), 1);

  // The method is closed over ContentPage but is handed a label; a caller by name sees the failure
  // as a TargetInvocationError.
  EXPECT_THROW(load.invoke({}, {Value(std::make_shared<ui::Label>()), std::string("<Label />")}),
               platform::TargetInvocationError);
}

}  // namespace
}  // namespace tests::markup
