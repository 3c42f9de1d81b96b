// Reading markup: positions of elements and attributes, the extension syntax, and the order of the
// construction plan.

#include <gtest/gtest.h>

#include "platform/markup/syntax/extension_syntax.h"
#include "platform/markup/syntax/markup_document.h"
#include "platform/markup/syntax/markup_limits.h"
#include "platform/markup/syntax/markup_plan.h"

namespace platform::markup {
namespace {

// Follows markup through its stages: parse_markup turns text into a tree of elements,
// parse_attribute_value splits an attribute's text into an extension and its arguments, and
// plan_markup flattens the tree into numbered creations and assignments. Faults surface as
// MarkupError, whose lines and columns count from 1. The limit tests build their input from the
// limit constants, yet the expected messages and some searched names spell the numbers out, so
// changing a limit means changing those texts as well.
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
  // Columns count characters, not bytes: Title="Über" fills columns 14 to 25 and a space follows,
  // so x:Name starts at 27. Counting the two bytes of Ü would give 28.
  EXPECT_EQ(root.attributes[1].position, (SourcePosition{3, 27}));
  EXPECT_EQ(*root.namespaces->find("x"), "urn:varrowick:markup");
  // The two children are Label and Label.Text; the comment between them and the white space add
  // none.
  ASSERT_EQ(root.children.size(), 2u);
  const MarkupElement& label = root.children[0];
  EXPECT_EQ(label.position, (SourcePosition{4, 3}));
  EXPECT_EQ(label.attributes[1].position,
            (SourcePosition{4, 20}));  // after a character of two bytes and a tab
  EXPECT_EQ(label.text, "");
  // Plain text and CDATA are joined into one text, and the line breaks and indentation at its ends
  // are trimmed.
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
    // The length is passed because a plain C string would end at the NUL, which is also why this
    // case is not in the table: 3 + 1 + 4 = 8 characters.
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
  // Quotes are removed, and braces inside them are plain text that opens no nested extension.
  EXPECT_EQ(binding->named[1].second.text, "{0:F2}");

  auto nested =
      parse_attribute_value("{local:Icon Name={StaticResource Key}, Size=\"a, b\"}", {1, 1}).extension;
  ASSERT_TRUE(nested && nested->named.size() == 2);
  ASSERT_TRUE(nested->named[0].second.nested);
  EXPECT_EQ(nested->named[0].second.nested->positional[0].text, "Key");
  EXPECT_EQ(nested->named[1].second.text, "a, b");

  // A leading {} marks the rest as literal text, so the {0} after it is not read as an extension.
  EXPECT_EQ(parse_attribute_value("{}{0} items", {1, 1}).text, "{0} items");
  EXPECT_FALSE(parse_attribute_value("plain", {1, 1}).extension);
  EXPECT_THROW(parse_attribute_value("{Binding Title", {2, 5}), MarkupError);
  // A positional argument may not follow a named one.
  EXPECT_THROW(parse_attribute_value("{Binding A=1, B}", {2, 5}), MarkupError);
}

TEST(ExtensionSyntaxTest, ExtensionsNestToTheLimitAndNoFurther) {
  // Two levels give "{a b={a b=c}}".
  auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
      text += "{a b=";
    }
    text += "c";
    for (int i = 0; i < levels; ++i) {
      text += "}";
    }
    return text;
  };
  EXPECT_TRUE(parse_attribute_value(nested(kMostNestedExtensions), {1, 1}).extension);
  for (int levels : {kMostNestedExtensions + 1, 25'000}) {
    try {
      parse_attribute_value(nested(levels), {2, 7});
      ADD_FAILURE() << levels << " levels are accepted";
    } catch (const MarkupError& error) {
      // The fault is placed at the start of the whole value, the position passed in, and not at
      // the extension that goes one level too deep.
      EXPECT_EQ(error.position(), (SourcePosition{2, 7}));
      EXPECT_NE(std::string(error.what()).find("nest more than 32 deep"), std::string::npos) << error.what();
    }
  }
}

// A message quotes at most 80 characters of markup, whole characters however many bytes they take.
TEST(MarkupErrorTest, AnExcerptKeepsAtMostEightyWholeCharacters) {
  auto repeated = [](std::string_view character, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
      text += character;
    }
    return text;
  };
  EXPECT_EQ(excerpt(""), "");
  EXPECT_EQ(excerpt(repeated("a", kMostQuotedCharacters)), repeated("a", kMostQuotedCharacters));
  // The ellipsis comes on top of the 80 characters kept; a text of exactly 80 is quoted unchanged,
  // without one.
  EXPECT_EQ(excerpt(repeated("a", kMostQuotedCharacters + 1)),
            repeated("a", kMostQuotedCharacters) + "\u2026");
  EXPECT_EQ(excerpt(repeated("\u00e9", kMostQuotedCharacters)), repeated("\u00e9", kMostQuotedCharacters));
  // 240 characters of three bytes each are cut after 80 characters, which is 240 bytes. A cut at
  // 80 bytes would fall inside the 27th character.
  EXPECT_EQ(excerpt(repeated("\u263a", 3 * kMostQuotedCharacters)),
            repeated("\u263a", kMostQuotedCharacters) + "\u2026");
}

TEST(MarkupLimitsTest, MarkupOverALimitIsRefusedWhereItGoesOver) {
  std::string elements = "<a>";
  // The root counts as an element too, so this many children make one more than the limit.
  for (int i = 0; i < kMostElements; ++i) {
    elements += "<b/>";
  }
  elements += "</a>";
  std::string attributes = "<a";
  for (int i = 0; i <= kMostAttributes; ++i) {
    attributes += " a" + std::to_string(i) + "=\"\"";
  }
  attributes += "/>";
  // find gives the zero-based index of the space before the name: one more reaches the name,
  // another turns the index into a column.
  const int last_attribute = static_cast<int>(attributes.find(" a1000=")) + 2;
  std::string nested;
  for (int i = 0; i <= kMostNestedElements; ++i) {
    nested += "<a>";
  }
  for (int i = 0; i <= kMostNestedElements; ++i) {
    nested += "</a>";
  }
  struct Case {
    std::string text;
    SourcePosition at;
    std::string says;
  };
  // Each position is the first thing over the limit. The first <b/> is at column 4 and each takes
  // 4 columns, so the last of 100000 starts at 4 + 4 * 99999 = 400000. With 3 columns for each
  // <a>, the 129th starts at 1 + 3 * 128 = 385.
  const Case cases[] = {
      {"<a>" + std::string(kMostMarkupBytes, ' ') + "</a>",
       {1, static_cast<int>(kMostMarkupBytes) + 1},
       "longer than 4194304 bytes"},
      {elements, {1, 4 + 4 * (kMostElements - 1)}, "more than 100000 elements"},
      {attributes, {1, last_attribute}, "more than 1000 attributes"},
      {nested, {1, 1 + 3 * kMostNestedElements}, "nest more than 128 deep"},
  };
  for (const auto& test : cases) {
    try {
      parse_markup(test.text);
      ADD_FAILURE() << "no error for: " << test.says;
    } catch (const MarkupError& error) {
      EXPECT_EQ(error.position(), test.at) << error.what();
      EXPECT_NE(std::string(error.what()).find(test.says), std::string::npos) << error.what();
    }
  }
}

TEST(MarkupLimitsTest, AnElementWithTheMostAttributesIsReadWithEveryPosition) {
  std::string text = "<a";
  for (int i = 0; i < kMostAttributes; ++i) {
    text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  }
  text += "/>";
  auto document = parse_markup(text);
  ASSERT_EQ(document.root.attributes.size(), static_cast<std::size_t>(kMostAttributes));
  const auto& last = document.root.attributes.back();
  EXPECT_EQ(last.value, "999");
  EXPECT_EQ(last.position.column, static_cast<int>(text.find(" a999=")) + 2);
}

// The namespace declarations in force at an element are those of the elements open around it: a closed
// element's own declarations no longer count, and one declaration more than the bound is refused where
// it is written.
TEST(MarkupLimitsTest, NamespaceDeclarationsInForceAreBoundedAlongEachPath) {
  constexpr int kHalf = kMostNamespacesInScope / 2;
  // Returns a start tag left open, so that each caller can end it with "/>" or ">" and content.
  auto declaring = [](const std::string& element, const std::string& prefix, int count) {
    std::string tag = "<" + element;
    for (int i = 0; i < count; ++i) {
      tag += " xmlns:" + prefix + std::to_string(i) + "=\"urn:" + prefix + std::to_string(i) + "\"";
    }
    return tag;
  };
  const std::string root = declaring("a", "p", kHalf) + ">\n";
  // Each <b> brings its path to 500 + 500 = 1000 declarations, exactly the bound. If closed
  // siblings still counted, the second would reach 1500 and be refused. The three differ in how
  // they end: self-closed, empty with an end tag, and with a child.
  const std::string under = root + declaring("b", "q", kHalf) + "/>\n" + declaring("b", "q", kHalf) +
                            "></b>\n" + declaring("b", "q", kHalf) + "><c/></b>\n</a>";
  EXPECT_EQ(parse_markup(under).root.children.size(), 3u);

  const std::string over = root + declaring("b", "q", kHalf) + ">\n  <c xmlns:z=\"urn:z\"/></b>\n</a>";
  try {
    parse_markup(over);
    ADD_FAILURE() << "one declaration over the bound is accepted";
  } catch (const MarkupError& error) {
    EXPECT_EQ(error.position(), (SourcePosition{3, 6})) << error.what();
    EXPECT_NE(std::string(error.what()).find("more than 1000 namespace declarations"), std::string::npos)
        << error.what();
  }
}

// Every element that declares a namespace adds one link to the scope around it: the document and its
// plan hold each declaration once, however many elements declare further ones.
TEST(MarkupLimitsTest, NamespaceScopesGrowWithTheDeclarationsNotTheirProduct) {
  // The root's declarations, the default one among them, and one of a label's are all in force there.
  constexpr int kCount = kMostNamespacesInScope - 2;
  std::string text = "<ContentPage xmlns=\"urn:varrowick:ui\"";
  for (int i = 0; i < kCount; ++i) {
    text += " xmlns:p" + std::to_string(i) + "=\"using:N" + std::to_string(i) + "\"";
  }
  text += "><StackLayout>";
  for (int i = 0; i < kCount; ++i) {
    text += "<Label xmlns:q=\"using:Q" + std::to_string(i) + "\" />";
  }
  text += "</StackLayout></ContentPage>";
  auto document = parse_markup(text);
  const MarkupElement& stack = document.root.children.front();
  // An element that declares nothing shares the scope object of the element around it, hence the
  // comparison of pointers.
  EXPECT_EQ(stack.namespaces, document.root.namespaces);
  const MarkupElement& label = stack.children.back();
  EXPECT_EQ(label.namespaces->parent(), document.root.namespaces);
  EXPECT_EQ(label.namespaces->declarations().size(), 1u);
  // p7 is not among the label's own declarations; the look-up goes on to the parent scope.
  EXPECT_EQ(*label.namespaces->find("p7"), "using:N7");
  EXPECT_EQ(*label.namespaces->find("q"), "using:Q" + std::to_string(kCount - 1));

  auto plan = plan_markup(document);
  std::size_t declarations = 0;
  for (const auto& link : plan.namespaces) {
    declarations += link.declarations.size();
  }
  // The root holds 998 prefixes and the default namespace, and 998 labels hold one each: 1997.
  // Copying the full scope into every label would give nearly a million.
  EXPECT_EQ(declarations, static_cast<std::size_t>(2 * kCount + 1));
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
    creations.emplace_back(step.object, step.kind == CreateKind::Binding ? "Binding" : step.type.written);
  }
  // Object 0 is the page itself, which exists already and so has no creation step. The others are
  // numbered in document order.
  EXPECT_EQ(creations, (std::vector<std::pair<int, std::string>>{
                           {1, "StackLayout"}, {2, "Label"}, {3, "Binding"}, {4, "ToolbarItem"}}));
  std::vector<std::string> assigns;
  for (const auto& step : page.assigns) {
    std::string member = step.member.kind == MemberKind::Content ? "content" : step.member.name;
    assigns.push_back(std::to_string(step.target) + "." + member);
  }
  // The toolbar item is written after the stack layout but assigned before it, since property
  // elements precede content. x:Name makes no assignment and is kept in `names`.
  EXPECT_EQ(assigns, (std::vector<std::string>{"0.Title", "4.Text", "0.ToolbarItems", "1.Spacing", "2.Text",
                                               "1.content", "0.content"}));
  // Indexed by object number: the binding, 3, has the label, 2, as its parent, and the toolbar
  // item, 4, has the page, 0.
  EXPECT_EQ(page.parents, (std::vector<int>{-1, 0, 1, 2, 0}));
  ASSERT_EQ(page.names.size(), 1u);
  EXPECT_EQ(page.names.front().object, 2);
}

TEST(MarkupPlanTest, NamespacesGiveTypesTheirFullNames) {
  NamespaceScope namespaces({{"", "urn:varrowick:ui"},
                             {"local", "using:Varrowick.Core"},
                             {"core", "using:Varrowick.Core;module=Varrowick.Core"},
                             {"x", "urn:varrowick:markup"}});
  // One prefix may stand for several places to look, so a name yields an ordered list of
  // candidates.
  EXPECT_EQ(resolve_type_name("Label", namespaces, {}).candidates,
            (std::vector<std::string>{"Platform.Ui.Label", "Platform.Ui.Markup.Label"}));
  EXPECT_EQ(resolve_type_name("local:TextBox", namespaces, {}).candidates,
            std::vector<std::string>{"Varrowick.Core.TextBox"});
  // A module given in the namespace is appended to the full name after a comma.
  EXPECT_EQ(resolve_type_name("core:TextBox", namespaces, {}).candidates,
            std::vector<std::string>{"Varrowick.Core.TextBox, Varrowick.Core"});
  EXPECT_EQ(resolve_type_name("x:Double", namespaces, {}).candidates,
            std::vector<std::string>{"Platform.Double"});
  EXPECT_THROW(resolve_type_name("nope:Label", namespaces, {3, 4}), MarkupError);
  // The namespace is declared and the markup is well-formed, but urn:other leads to no types.
  EXPECT_THROW(plan_markup(parse_markup("<Page xmlns=\"urn:other\" />")), MarkupError);
}

}  // namespace
}  // namespace platform::markup
