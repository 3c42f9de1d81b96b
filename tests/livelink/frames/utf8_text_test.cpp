#include "livelink/frames/utf8_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varrowick::livelink {
namespace {

TEST(Utf8TextTest, ReplacesEachIllFormedPartOnce) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const std::string r = "\xEF\xBF\xBD";
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"\xC0\xAF", r + r},                  // overlong lead bytes
      {"\xE0\x80\x80", r + r + r},          // overlong three-byte form
      {"\xED\xA0\x80", r + r + r},          // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
      {"a\xE2\x82", "a" + r},               // cut short at the end
      {"\xF0\x9F\x98"
       "b",
       r + "b"},                    // cut short before an ASCII byte
      {"\x80\xBF\xFF", r + r + r},  // stray continuation and invalid bytes
  };
  for (const auto& c : cases) {
    const std::vector<std::uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(decode_utf8(bytes), c.text) << ::testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace varrowick::livelink
