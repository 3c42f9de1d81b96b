/*
 * Checks the data built into the shared module: that each listed image can be found and has a
 * usable format and size, and that the constants table keeps its order and its pattern of equal
 * values. The table is read through the run-time type registry, so its fields are reached by
 * position.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/resources/application_images.h"
#include "core/resources/constants_table.h"
#include "core/resources/shared_module.h"
#include "platform/files/embedded_resources.h"
#include "platform/rtti/rtti.h"

namespace varrowick {
namespace {

TEST(ApplicationImagesTest, EveryImageIsAnEmbeddedPngOfTheSharedModule) {
  for (auto name : images::kAll) {
    SCOPED_TRACE(std::string(name));
    auto bytes = platform::files::find_embedded_resource(kSharedModuleName, name);
    ASSERT_TRUE(bytes);
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads only the image header, without decoding the pixels, and returns 1 on success. Four
    // channels mean colour with alpha.
    ASSERT_EQ(
        stbi_info_from_memory(bytes->data(), static_cast<int>(bytes->size()), &width, &height, &channels), 1);
    EXPECT_EQ(channels, 4);
    EXPECT_GE(width, 24);
    EXPECT_GE(height, 24);
  }
}

TEST(ConstantsTableTest, FiftyOneMembersInOrderWithTheirSharedTexts) {
  const auto* type = platform::rtti::Registry::instance().find_type("Varrowick.ConstantsTable");
  ASSERT_NE(type, nullptr);
  const auto& fields = type->declared_fields();
  ASSERT_EQ(fields.size(), 51u);
  for (const auto& field : fields) {
    EXPECT_TRUE(field->is_static && field->is_read_only) << field->name;
  }
  // Members 1, 2 and 29 hold texts. The grouping below leaves them out because it reads its
  // members as 64-bit integers.
  EXPECT_EQ(fields[0]->get({}).as<std::string>(), "x");
  EXPECT_EQ(fields[1]->get({}).as<std::string>(), "UIKit");
  EXPECT_EQ(fields[28]->get({}).as<std::string>(), "QuartzCore");

  // Members are numbered from 1: equal texts give equal values, all others differ.
  auto value = [&](int member) {
    return fields[static_cast<std::size_t>(member - 1)]->get({}).as<std::int64_t>();
  };
  std::map<std::int64_t, std::vector<int>> by_value;
  for (int member = 3; member <= 51; ++member) {
    if (member != 29) {
      by_value[value(member)].push_back(member);
    }
  }
  std::vector<std::vector<int>> shared;
  for (const auto& [handle, members] : by_value) {
    if (members.size() > 1) {
      shared.push_back(members);
    }
  }
  // The map yields groups in order of value, which the test does not fix. Sorting orders them by
  // their first member, so the group of 4 precedes the group of 12.
  std::sort(shared.begin(), shared.end());
  EXPECT_EQ(shared, (std::vector<std::vector<int>>{{4, 33}, {12, 24, 25, 26, 28}}));
}

}  // namespace
}  // namespace varrowick
