#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::log {
namespace {

TEST(LogTest, ControlCharactersAreEscapedSoNoTextForgesALine) {
  struct Case {
    std::string text;
    std::string logged;
  };
  const Case cases[] = {
      {"refused name: plain.png", "refused name: plain.png"},
      {"refused name: a.png\nvarrowick error: forged", "refused name: a.png\\nvarrowick error: forged"},
      {"cr\r tab\t esc\x1b[31m del\x7f", "cr\\r tab\\t esc\\x1b[31m del\\x7f"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      // The escape character itself is escaped, so a logged "\n" is told apart from a real line break.
      {"C:\\new", "C:\\\\new"},
      {"ünïcödé ✓", "ünïcödé ✓"},
  };
  std::vector<std::string> lines;
  ScopedSink sink([&](Level, std::string_view text) { lines.emplace_back(text); });
  for (const Case& c : cases) {
    warning(c.text);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.logged);
  }
}

}  // namespace
}  // namespace platform::log
