/*
 * Checks methods called through their descriptions: generic ones, which must first be made for a
 * type argument, and ones that accept a value of any type. Finder supplies one of each, and both
 * answer with type names, so a result shows which type arrived. A generic definition refuses to be
 * invoked itself; make_generic returns the method that can be.
 */
#include <gtest/gtest.h>

#include "platform/rtti/rtti.h"

namespace platform::rtti {
namespace {

class Finder : public Object {
  PLATFORM_RTTI_OBJECT(Finder)
 public:
  std::string describe(const Value& anything) const {
    const Type* type = anything.type();
    return type ? type->full_name() : "none";
  }
};

PLATFORM_RTTI_REGISTER(Finder, "Tests.Rtti.Finder", "Tests.Rtti") {
  // The tests fetch these by position: Describe is declared_methods()[0] and Make is [1]. Keep the
  // order, or change the indexes too.
  type.constructor()
      .method("Describe", &Finder::describe)
      .generic_method("Make", {&type_of<std::string>()}, true,
                      [](const Type& type_argument, const Value&, Arguments arguments) -> Value {
                        auto text = arguments[0].as<std::string>();
                        // This text asks for a failure on purpose; the type name in the message
                        // shows that the type argument reached the body.
                        if (text == "fail") {
                          throw std::runtime_error("cannot make " + type_argument.full_name());
                        }
                        return type_argument.full_name() + ":" + text;
                      });
}

TEST(MethodsTest, GenericMethodsAreMadeOncePerTypeArgumentAndInvokedLikeAnyMethod) {
  const MethodInfo& definition = *type_of<Finder>().declared_methods()[1];
  ASSERT_TRUE(definition.is_generic_definition());
  EXPECT_THROW(definition.invoke(Value(), {std::string("x")}), InvalidOperationError);

  const MethodInfo& for_text = definition.make_generic(type_of<std::string>());
  // Comparing addresses shows that the made method is kept: the same type argument gives the same
  // object, another one a different object.
  EXPECT_EQ(&definition.make_generic(type_of<std::string>()), &for_text);
  EXPECT_NE(&definition.make_generic(type_of<Finder>()), &for_text);
  EXPECT_FALSE(for_text.is_generic_definition());
  EXPECT_TRUE(for_text.is_static);
  EXPECT_EQ(for_text.name, "Make");
  EXPECT_EQ(for_text.parameter_types, definition.parameter_types);
  EXPECT_EQ(for_text.invoke(Value(), {std::string("x")}).as<std::string>(), "Platform.String:x");
  // A method already made for a type is no longer a definition and cannot be made again.
  EXPECT_THROW(for_text.make_generic(type_of<std::string>()), InvalidOperationError);

  try {
    definition.make_generic(type_of<Finder>()).invoke(Value(), {std::string("fail")});
    FAIL() << "expected a failure";
  } catch (const TargetInvocationError&) {
    // The wrapper thrown by invoke is peeled off to reach the original error. This has to happen
    // inside the handler, because current_exception is empty outside it.
    EXPECT_EQ(failure_message(inner_failure(std::current_exception())), "cannot make Tests.Rtti.Finder");
  }
}

TEST(MethodsTest, ParametersDeclaredAsValueTakeAnythingAsObject) {
  const MethodInfo& describe = *type_of<Finder>().declared_methods()[0];
  ASSERT_EQ(describe.parameter_types.size(), 1u);
  EXPECT_EQ(describe.parameter_types[0], &type_of<Object>());
  EXPECT_EQ(&type_of<Value>(), &type_of<Object>());
  Value finder = std::make_shared<Finder>();
  EXPECT_EQ(describe.invoke(finder, {std::int32_t{3}}).as<std::string>(), "Platform.Int32");
  EXPECT_EQ(describe.invoke(finder, {finder}).as<std::string>(), "Tests.Rtti.Finder");
  // A null value has no type, so describe takes its "none" branch instead of reading a name.
  EXPECT_EQ(describe.invoke(finder, {Value()}).as<std::string>(), "none");
  Value mixed = std::vector<Value>{std::int32_t{1}, std::string("two")};
  EXPECT_EQ(mixed.type(), &type_of<Object>().array_type());
}

}  // namespace
}  // namespace platform::rtti
