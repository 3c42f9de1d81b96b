// Reading markup: positions of elements and attributes, the extension syntax, and the order of the
// construction plan.

#include <gtest/gtest.h>

#include "platform/markup/syntax/extension_syntax.h"
#include "platform/markup/syntax/markup_document.h"
#include "platform/markup/syntax/markup_plan.h"

namespace platform::markup {
namespace {

TEST(MarkupDocumentTest, ElementsAndAttributesKnowWhereTheyStart) {
  auto document = parse_markup(
      "<?xml version=\"1.0\"?>\n"
      "<ContentPage xmlns=\"urn:varrowick:ui\" xmlns:x=\"urn:varrowick:markup\"\n"
      "             Title=\"Über\" x:Name=\"Root\">\n"
      "  <Label Text=\"ä\" \tFontSize=\"12\">  </Label><!-- note -->\n"
      "  <Label.Text>\n    Hello <![CDATA[<world>]]>\n  </Label.Text>\n"
      "</ContentPage>\n");
  const MarkupElement& root = document.root;
  EXPECT_EQ(root.local_name, "ContentPage");
  EXPECT_EQ(root.namespace_uri, "urn:varrowick:ui");
  EXPECT_EQ(root.position, (SourcePosition{2, 1}));
  ASSERT_EQ(root.attributes.size(), 2u);  // namespace declarations are not attributes
  EXPECT_EQ(root.attributes[0].position, (SourcePosition{3, 14}));
  EXPECT_EQ(root.attributes[0].value, "Über");
  EXPECT_EQ(root.attributes[1].namespace_uri, "urn:varrowick:markup");
  EXPECT_EQ(root.attributes[1].position, (SourcePosition{3, 27}));
  EXPECT_EQ(root.namespaces->at("x"), "urn:varrowick:markup");
  ASSERT_EQ(root.children.size(), 2u);
  const MarkupElement& label = root.children[0];
  EXPECT_EQ(label.position, (SourcePosition{4, 3}));
  EXPECT_EQ(label.attributes[1].position,
            (SourcePosition{4, 20}));  // after a character of two bytes and a tab
  EXPECT_EQ(label.text, "");
  EXPECT_EQ(root.children[1].text, "Hello <world>");
}

TEST(MarkupDocumentTest, FaultsNameTheirLineAndColumn) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"<a xmlns=\"urn:varrowick:ui\">\n  <b>\n</a>", 3, "not well-formed"},
      {"<!DOCTYPE a [<!ENTITY e \"x\">]>\n<a>&e;</a>", 1, "document type"},
      {"<a>\n  text <b/>\n</a>", 1, "mixes text"},
      {"\n\n", 3, "not well-formed"},
      {"", 1, "empty"},
  };
  for (const auto& test : cases) {
    try {
      parse_markup(test.text);
      ADD_FAILURE() << "no error for: " << test.text;
    } catch (const MarkupError& error) {
      EXPECT_EQ(error.line(), test.line) << error.what();
      EXPECT_GT(error.column(), 0) << error.what();
      EXPECT_NE(std::string(error.what()).find(test.says), std::string::npos) << error.what();
    }
  }
  try {
    parse_markup(std::string("<a>\0</a>", 8));
    ADD_FAILURE() << "a NUL character is accepted";
  } catch (const MarkupError& error) {
    EXPECT_EQ(error.position(), (SourcePosition{1, 4}));
  }
}

TEST(ExtensionSyntaxTest, ReadsPositionalNamedQuotedAndNestedArguments) {
  auto binding =
      parse_attribute_value("{Binding Quantity, Mode=OneWay, StringFormat='{0:F2}'}", {1, 1}).extension;
  ASSERT_TRUE(binding);
  EXPECT_EQ(binding->type_name, "Binding");
  ASSERT_EQ(binding->positional.size(), 1u);
  EXPECT_EQ(binding->positional[0].text, "Quantity");
  ASSERT_EQ(binding->named.size(), 2u);
  EXPECT_EQ(binding->named[1].first, "StringFormat");
  EXPECT_EQ(binding->named[1].second.text, "{0:F2}");

  auto nested =
      parse_attribute_value("{local:Icon Name={StaticResource Key}, Size=\"a, b\"}", {1, 1}).extension;
  ASSERT_TRUE(nested && nested->named.size() == 2);
  ASSERT_TRUE(nested->named[0].second.nested);
  EXPECT_EQ(nested->named[0].second.nested->positional[0].text, "Key");
  EXPECT_EQ(nested->named[1].second.text, "a, b");

  EXPECT_EQ(parse_attribute_value("{}{0} items", {1, 1}).text, "{0} items");
  EXPECT_FALSE(parse_attribute_value("plain", {1, 1}).extension);
  EXPECT_THROW(parse_attribute_value("{Binding Title", {2, 5}), MarkupError);
  EXPECT_THROW(parse_attribute_value("{Binding A=1, B}", {2, 5}), MarkupError);
}

// The plan builds depth first: an element's attributes, then its property elements, then its content,
// each value complete before it is assigned; the page's content comes last.
TEST(MarkupPlanTest, AssignsDepthFirstWithTheRootsContentLast) {
  auto plan = plan_markup(parse_markup(R"(
    <ContentPage xmlns="urn:varrowick:ui" xmlns:x="urn:varrowick:markup" Title="T">
      <StackLayout Spacing="0">
        <Label x:Name="A" Text="{Binding Title}" />
      </StackLayout>
      <ContentPage.ToolbarItems>
        <ToolbarItem Text="Save" />
      </ContentPage.ToolbarItems>
    </ContentPage>)"));
  ASSERT_EQ(plan.units.size(), 1u);
  const PlanUnit& page = plan.units.front();
  std::vector<std::pair<int, std::string>> creations;
  for (const auto& step : page.creations) {
    creations.emplace_back(step.object, step.kind == CreateKind::binding ? "Binding" : step.type.written);
  }
  EXPECT_EQ(creations, (std::vector<std::pair<int, std::string>>{
                           {1, "StackLayout"}, {2, "Label"}, {3, "Binding"}, {4, "ToolbarItem"}}));
  std::vector<std::string> assigns;
  for (const auto& step : page.assigns) {
    std::string member = step.member.kind == MemberKind::content ? "content" : step.member.name;
    assigns.push_back(std::to_string(step.target) + "." + member);
  }
  EXPECT_EQ(assigns, (std::vector<std::string>{"0.Title", "4.Text", "0.ToolbarItems", "1.Spacing", "2.Text",
                                               "1.content", "0.content"}));
  EXPECT_EQ(page.assigns.back().chain, std::vector<int>{0});
  EXPECT_EQ(page.assigns[4].chain, (std::vector<int>{2, 1, 0}));
  ASSERT_EQ(page.names.size(), 1u);
  EXPECT_EQ(page.names.front().object, 2);
}

TEST(MarkupPlanTest, NamespacesGiveTypesTheirFullNames) {
  NamespaceDeclarations namespaces{{"", "urn:varrowick:ui"},
                                   {"local", "using:Varrowick.Core"},
                                   {"core", "using:Varrowick.Core;module=Varrowick.Core"},
                                   {"x", "urn:varrowick:markup"}};
  EXPECT_EQ(resolve_type_name("Label", namespaces, {}).candidates,
            (std::vector<std::string>{"Platform.Ui.Label", "Platform.Ui.Markup.Label"}));
  EXPECT_EQ(resolve_type_name("local:TextBox", namespaces, {}).candidates,
            std::vector<std::string>{"Varrowick.Core.TextBox"});
  EXPECT_EQ(resolve_type_name("core:TextBox", namespaces, {}).candidates,
            std::vector<std::string>{"Varrowick.Core.TextBox, Varrowick.Core"});
  EXPECT_EQ(resolve_type_name("x:Double", namespaces, {}).candidates,
            std::vector<std::string>{"Platform.Double"});
  EXPECT_THROW(resolve_type_name("nope:Label", namespaces, {3, 4}), MarkupError);
  EXPECT_THROW(plan_markup(parse_markup("<Page xmlns=\"urn:other\" />")), MarkupError);
}

}  // namespace
}  // namespace platform::markup
