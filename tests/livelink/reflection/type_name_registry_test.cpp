/*
 * Pins the contents and order of one fixed list of type names, and the two look-ups over the same
 * set of types, one by name and one by type descriptor. Results are compared by address as well as
 * by value, so the tests rely on one shared list and one shared descriptor per type.
 */
#include "livelink/reflection/type_name_registry.h"

#include <gtest/gtest.h>

namespace varrowick::livelink {
namespace {

using platform::rtti::type_of;

TEST(TypeNameRegistryTest, HoldsElevenFixedTypesWithTheirNamesInOrder) {
  const auto& names = TypeNameRegistry::TypeNames();
  EXPECT_EQ(names,
            (std::vector<std::string>{"Platform.String", "Platform.Boolean", "Platform.Int32",
                                      "Platform.Int64", "Platform.Double", "Platform.Object", "Platform.Type",
                                      "Platform.Array", "Platform.Collections.IEnumerable",
                                      "Platform.Reflection.Assembly", "Platform.AppDomain"}));
  EXPECT_EQ(&TypeNameRegistry::TypeNames(), &names);
  EXPECT_EQ(TypeNameRegistry::FindByName("Platform.Int64"), &type_of<std::int64_t>());
  // A name must be given in full and in its exact case; a miss gives null.
  EXPECT_EQ(TypeNameRegistry::FindByName("Int64"), nullptr);
  EXPECT_EQ(TypeNameRegistry::FindByName("platform.int64"), nullptr);
}

TEST(TypeNameRegistryTest, ContainsTreatsANullableValueTypeAsItsUnderlyingType) {
  EXPECT_TRUE(TypeNameRegistry::Contains(type_of<bool>()));
  EXPECT_TRUE(TypeNameRegistry::Contains(type_of<std::optional<std::int32_t>>()));
  EXPECT_TRUE(TypeNameRegistry::Contains(type_of<std::optional<double>>()));
  // An array of strings is a type of its own, so neither the string entry nor the array entry
  // covers it.
  EXPECT_FALSE(TypeNameRegistry::Contains(type_of<std::string>().array_type()));
}

}  // namespace
}  // namespace varrowick::livelink
