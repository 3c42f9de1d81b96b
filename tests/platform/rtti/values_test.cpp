/*
 * Checks that a null type pointer becomes a null value, a real one keeps its identity, and a
 * string cannot be read as a type.
 */
#include <gtest/gtest.h>

#include "platform/rtti/rtti.h"

namespace platform::rtti {
namespace {

TEST(ValuesTest, NoTypeIsNone) {
  Value no_type = static_cast<const Type*>(nullptr);
  EXPECT_TRUE(no_type.is_null());
  EXPECT_EQ(no_type, Value());
  EXPECT_EQ(no_type.as<const Type*>(), nullptr);
  Value some_type = &type_of<Object>();
  EXPECT_EQ(some_type.as<const Type*>(), &type_of<Object>());
  EXPECT_THROW(Value(std::string("x")).as<const Type*>(), InvalidCastError);
}

}  // namespace
}  // namespace platform::rtti
