/*
 * Feeds literal markup to XmlRewriter::Rewrite and checks its three results: the returned text,
 * the names appended to the caller's vector, and the message of the RewriteError thrown for
 * refused input. Accepted markup comes back behind one fixed XML declaration, with namespace
 * declarations moved to the front of each element and some attributes dropped. Names go into the
 * vector while the text is being read, so a call that throws can still leave entries there. The
 * last test covers input that is refused for its size, not for its form.
 */
#include "livelink/rewriter/xml_rewriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace varrowick::livelink {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The markup and design namespaces as page markup declares them.
#define MARKUP_NS "xmlns:x=\"urn:varrowick:markup\""
// Both are macros because the cases splice them between string literals, which join only when all
// the neighbours are literals too; a std::string or a pointer could not stand there.
#define DESIGN_NS "xmlns:d=\"urn:varrowick:design\""

// Every rewritten text starts with it.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

TEST(XmlRewriterTest, RewritesAttributesAndKeepsTheRest) {
  struct Case {
    const char* what;
    std::string input;
    // Given without the leading XML declaration, which the loop puts in front.
    std::string output;
    std::vector<std::string> recorded;
  };
  // References are treated differently by place. In text, &co; stays a reference and &#x263A;
  // becomes the character itself, the bytes E2 98 BA in UTF-8. In an attribute, &co; is replaced
  // by its value V, while &#9; stays escaped, because a bare tab would be read back as a space. In
  // the CDATA case the three sections hold "x]]", ">y]]" and ">", which make the one text
  // "x]]>y]]>"; each "]]>" has to be split again, as it would end a section. The "e" after \x9F is
  // a separate literal, since the hex escape would otherwise take it as a digit.
  const std::vector<Case> cases = {
      {"declarations first: the default one, then the prefixed ones in their order",
       "<Page Title=\"t\" " MARKUP_NS " A=\"1\" xmlns=\"urn:app\" " DESIGN_NS "/>",
       "<Page xmlns=\"urn:app\" " MARKUP_NS " " DESIGN_NS " Title=\"t\" A=\"1\"/>",
       {}},
      {"the class attribute is dropped on the root only, whatever its prefix",
       "<Page " MARKUP_NS " x:Class=\"App.Page\"><Label x:Class=\"a\" Class=\"b\"/></Page>",
       "<Page " MARKUP_NS "><Label x:Class=\"a\" Class=\"b\"/></Page>",
       {}},
      {"the class attribute without a prefix on the root",
       "<Page Class=\"App.Page\" Title=\"t\"/>",
       "<Page Title=\"t\"/>",
       {}},
      {"design-time attributes are dropped on every element, their declaration stays",
       "<Page " DESIGN_NS " d:Width=\"9\"><Label d:Text=\"design\" Text=\"run\"/></Page>",
       "<Page " DESIGN_NS "><Label Text=\"run\"/></Page>",
       {}},
      {"element names are recorded in document order and still written",
       "<Page " MARKUP_NS " x:Name=\"root\"><Label x:Name=\"title\" Name=\"plain\"/></Page>",
       "<Page " MARKUP_NS " x:Name=\"root\"><Label x:Name=\"title\" Name=\"plain\"/></Page>",
       {"root", "title"}},
      {"self-closing and empty start-and-end elements keep their form",
       "<Page><A/><B></B><C x=\"1\"/><D y=\"2\"></D></Page>",
       "<Page><A/><B></B><C x=\"1\"/><D y=\"2\"></D></Page>",
       {}},
      {"text, whitespace, comments, processing instructions and CDATA are copied",
       "<Page>\n  <!-- note --><?setup fast?><![CDATA[a<b]]>1 &lt; 2 &amp; &#x263A;\n</Page>",
       "<Page>\n  <!-- note --><?setup fast?><![CDATA[a<b]]>1 &lt; 2 &amp; \xE2\x98\xBA\n</Page>",
       {}},
      {"the document type with its internal subset and entity references",
       "<!DOCTYPE Page PUBLIC \"-//V//Page\" \"page.dtd\" [<!ENTITY co \"Varrowick\">]><Page>&co;</Page>",
       "<!DOCTYPE Page PUBLIC \"-//V//Page\" \"page.dtd\" [<!ENTITY co \"Varrowick\">]><Page>&co;</Page>",
       {}},
      {"the document type byte for byte, whatever its comments, instructions and quoted texts hold",
       "<!-- <!DOCTYPE No> --><?no <!DOCTYPE No>?><!DOCTYPE  Page SYSTEM 'p>].dtd' [\n"
       "  <!-- ]> --> <?pi ]>?>\n  <!ENTITY co \"]>\" >\n]  ><Page>&co;</Page>",
       "<!-- <!DOCTYPE No> --><?no <!DOCTYPE No>?><!DOCTYPE  Page SYSTEM 'p>].dtd' [\n"
       "  <!-- ]> --> <?pi ]>?>\n  <!ENTITY co \"]>\" >\n]  ><Page>&co;</Page>",
       {}},
      {"a processing instruction without content; white space before content is one space",
       "<Page><?p?><?q  fast ?></Page>",
       "<Page><?p?><?q fast ?></Page>",
       {}},
      {"references in attribute values, namespace declarations included",
       "<!DOCTYPE Page [<!ENTITY co \"V\">]><Page xmlns:a=\"urn:a&amp;&co;\" a:T=\"&lt;&amp;&co;&#9;\"/>",
       "<!DOCTYPE Page [<!ENTITY co \"V\">]><Page xmlns:a=\"urn:a&amp;V\" a:T=\"&lt;&amp;V&#9;\"/>",
       {}},
      {"adjacent CDATA sections come as one text; \"]]>\" in it is split over two sections again",
       "<P><![CDATA[x]]]]><![CDATA[>y]]]]><![CDATA[>]]></P>",
       "<P><![CDATA[x]]]]><![CDATA[>y]]]]><![CDATA[>]]></P>",
       {}},
      {"the XML declaration is left out; its encoding does not apply to a decoded text",
       "<?xml version=\"1.0\" encoding=\"utf-16\"?><Page Title=\"Gr\xC3\xBC\xC3\x9F"
       "e\"/>",
       "<Page Title=\"Gr\xC3\xBC\xC3\x9F"
       "e\"/>",
       {}},
  };
  for (const auto& c : cases) {
    // Starts with one entry, so that a call which cleared or replaced the vector, and did not
    // append to it, would fail even where no name is expected.
    std::vector<std::string> recorded{"earlier"};
    EXPECT_EQ(XmlRewriter::Rewrite(c.input, recorded), kDeclaration + c.output) << c.what;
    std::vector<std::string> expected{"earlier"};
    expected.insert(expected.end(), c.recorded.begin(), c.recorded.end());
    EXPECT_EQ(recorded, expected) << c.what;
  }
}

// The fields are prefix, local name, namespace and value. A default declaration has no prefix and
// the local name xmlns; a prefixed one has the prefix xmlns and the declared prefix as its local
// name. An ordinary prefixed attribute matches neither form.
TEST(XmlRewriterTest, TellsNamespaceDeclarationsByLocalNameOrPrefix) {
  EXPECT_TRUE(XmlRewriter::IsNamespaceDeclaration({"", "xmlns", "http://www.w3.org/2000/xmlns/", "urn:a"}));
  EXPECT_TRUE(XmlRewriter::IsNamespaceDeclaration({"xmlns", "x", "http://www.w3.org/2000/xmlns/", "urn:a"}));
  EXPECT_FALSE(XmlRewriter::IsNamespaceDeclaration({"x", "Name", "urn:varrowick:markup", "title"}));
}

TEST(XmlRewriterTest, RefusesMalformedMarkupWithTheReadersMessage) {
  struct Case {
    std::string input;
    std::string message;
  };
  // An undeclared prefix is refused as well, though it breaks the namespace rules and not the
  // basic XML grammar. The text with NUL bytes is built with an explicit length of 10, because a
  // plain literal would end at its first NUL; the reported position counts from zero, so "<" is
  // byte 0 and the NUL byte 1.
  const std::vector<Case> cases = {
      {"<Page><Label></Page>", "Opening and ending tag mismatch"},
      {"<Page x:Name=\"a\"/>", "Namespace prefix x"},
      {"<Page>&unknown;</Page>", "Entity 'unknown' not defined"},
      {"", "empty"},
      {std::string("<\0?\0x\0m\0l\0", 10), "NUL character at byte 1"},
      {"<Page/><Second/>", "Extra content at the end of the document"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> recorded;
    try {
      XmlRewriter::Rewrite(c.input, recorded);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.input;
    } catch (const RewriteError& error) {
      EXPECT_THAT(error.what(), HasSubstr("not well-formed")) << c.input;
      EXPECT_THAT(error.what(), HasSubstr(c.message)) << c.input;
    }
  }
}

TEST(XmlRewriterTest, KeepsNamesRecordedBeforeAnError) {
  std::string long_markup = "<Page " MARKUP_NS " x:Name=\"root\">";
  for (int i = 0; i < 2000; ++i) {
    long_markup += "<Label Text=\"line " + std::to_string(i) + "\"/>";
  }
  // Broken is still open when the closing tag of Page arrives, so the error lies at the very end,
  // behind 2000 sound elements.
  long_markup += "<Broken></Page>";
  // The parser reads no further ahead than the reader needs, also near the start of the text.
  for (const std::string& markup :
       {long_markup,
        std::string("<Page " MARKUP_NS " x:Name=\"root\"><Label x:Name=\"a\"/><Broken></Page>")}) {
    std::vector<std::string> recorded;
    EXPECT_THROW(XmlRewriter::Rewrite(markup, recorded), RewriteError);
    EXPECT_EQ(recorded.front(), "root");
    // The labels in the long text have no x:Name, so only "root" is recorded there. The short text
    // also records "a", whose element ends just before the broken one.
    EXPECT_EQ(recorded.size(), markup == long_markup ? 1u : 2u);
  }
}

TEST(XmlRewriterTest, RefusesMarkupOverTheLoadersLimits) {
  std::string attributes = "<Page";
  // The names run from a0 to a79999 without a repeat; a duplicate attribute would make the markup
  // malformed, and it would be refused for that instead.
  for (int i = 0; i < 80'000; ++i) {
    attributes += " a" + std::to_string(i) + "=\"\"";
  }
  attributes += "/>";
  // 126 nested elements of 999 namespace declarations each: libxml2 would search them all for every
  // element inside.
  std::string namespaces;
  for (int level = 0; level < 126; ++level) {
    namespaces += "<P";
    // Each element declares 999 prefixes, which alone stays under the limit of 1000; the second
    // level brings the total to 1998. The levels reuse p0 to p998, so only 999 different prefixes
    // exist, and the refusal shows that redeclared ones are counted again.
    for (int i = 0; i < 999; ++i) {
      namespaces += " xmlns:p" + std::to_string(i) + "=\"urn:p" + std::to_string(i) + "\"";
    }
    namespaces += ">";
  }
  // Closing all 126 elements keeps the markup well-formed, which leaves the limit as the reason to
  // refuse it.
  for (int level = 0; level < 126; ++level) {
    namespaces += "</P>";
  }
  const std::pair<std::string, std::string> cases[] = {
      {attributes, "more than 1000 attributes"},
      {namespaces, "more than 1000 namespace declarations are in force"},
  };
  for (const auto& [markup, says] : cases) {
    std::vector<std::string> recorded;
    try {
      XmlRewriter::Rewrite(markup, recorded);
      ADD_FAILURE() << "accepted: " << says;
    } catch (const RewriteError& error) {
      EXPECT_THAT(error.what(), HasSubstr(says));
    }
  }
}

}  // namespace
}  // namespace varrowick::livelink
