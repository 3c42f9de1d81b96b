/*
 * Reads the embedded resources of a test module, as streams and as bytes, and checks that
 * contents, sizes and names match exactly.
 */
#include "platform/files/embedded_resources.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace platform::files {
namespace {

std::string read_all(std::istream& in) {
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(EmbeddedResourcesTest, OpensAResourceOfAModuleByName) {
  auto stream = open_embedded_resource("TestModule", "Test/greeting.txt");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(read_all(*stream), "hello resources\n");
}

TEST(EmbeddedResourcesTest, BinaryBytesArriveUnchanged) {
  auto bytes = find_embedded_resource("TestModule", "Test/images/dot.bin");
  ASSERT_TRUE(bytes.has_value());
  const unsigned char expected[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0x00, 0x01, 0x02, 0xff};
  // The sizes must agree first: std::equal walks the length of bytes, and a longer one would read
  // past the end of expected.
  ASSERT_EQ(bytes->size(), sizeof expected);
  EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), expected));
  auto stream = open_embedded_resource("TestModule", "Test/images/dot.bin");
  // The position at the end is the stream's length, 12 here, so a line-ending conversion or a stop
  // at the zero byte would show.
  stream->seekg(0, std::ios::end);
  EXPECT_EQ(static_cast<std::size_t>(stream->tellg()), sizeof expected);
}

TEST(EmbeddedResourcesTest, UnknownModuleOrNameAnswersNone) {
  EXPECT_EQ(open_embedded_resource("TestModule", "Test/missing.txt"), nullptr);
  EXPECT_EQ(open_embedded_resource("OtherModule", "Test/greeting.txt"), nullptr);
  // A name must be given in full, with its leading folder.
  EXPECT_EQ(open_embedded_resource("TestModule", "greeting.txt"), nullptr);
  EXPECT_EQ(embedded_resource_names("TestModule"),
            (std::vector<std::string>{"Test/greeting.txt", "Test/images/dot.bin"}));
}

}  // namespace
}  // namespace platform::files
