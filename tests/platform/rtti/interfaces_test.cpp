/*
 * Checks how plain C++ interfaces take part in the type system: who can be assigned to them, how
 * values convert to and from them, and which values can be walked as sequences. The registrations
 * rebuild the C++ hierarchy by hand through base and implements, and the assignability checks
 * follow those declared links. Choir gets Greeter only by way of LoudGreeter, and SoloChoir gets
 * both only by way of Choir, so the tests cover links of more than one step.
 */
#include <gtest/gtest.h>

#include "platform/rtti/rtti.h"

namespace platform::rtti {
namespace {

class Greeter {
 public:
  virtual ~Greeter() = default;
  virtual std::string greet() const = 0;
};

class LoudGreeter : public Greeter {
 public:
  std::string greet() const override { return "HELLO"; }
};

// Implements an interface and a walkable sequence of its own.
class Choir : public Object, public LoudGreeter, public Enumerable {
  PLATFORM_RTTI_OBJECT(Choir)
 public:
  std::vector<Value> enumerate() const override { return {std::string("alto"), std::int32_t{2}}; }
};

class SoloChoir : public Choir {
  PLATFORM_RTTI_OBJECT(SoloChoir)
};

class Mute : public Object {
  PLATFORM_RTTI_OBJECT(Mute)
};

PLATFORM_RTTI_REGISTER(Greeter, "Tests.Rtti.IGreeter", "Tests.Rtti") {}
PLATFORM_RTTI_REGISTER(LoudGreeter, "Tests.Rtti.ILoudGreeter", "Tests.Rtti") {
  type.implements<Greeter>().method("Greet", &LoudGreeter::greet);
}
PLATFORM_RTTI_REGISTER(Choir, "Tests.Rtti.Choir", "Tests.Rtti") {
  // Greeter is not named here; it is reached through LoudGreeter, which declares that it
  // implements it.
  type.implements<LoudGreeter>().implements<Enumerable>().constructor();
}
PLATFORM_RTTI_REGISTER(SoloChoir, "Tests.Rtti.SoloChoir", "Tests.Rtti") {
  type.base<Choir>().constructor();
}
PLATFORM_RTTI_REGISTER(Mute, "Tests.Rtti.Mute", "Tests.Rtti") {
  type.constructor();
}

TEST(InterfacesTest, AssignabilityFollowsImplementedAndInheritedInterfaces) {
  const Type& greeter = type_of<Greeter>();
  EXPECT_TRUE(greeter.is_interface());
  EXPECT_EQ(greeter.base_type(), nullptr);
  EXPECT_TRUE(greeter.is_assignable_from(type_of<Choir>()));
  EXPECT_TRUE(greeter.is_assignable_from(type_of<SoloChoir>()));  // through the base class
  EXPECT_TRUE(greeter.is_assignable_from(type_of<LoudGreeter>()));
  EXPECT_FALSE(greeter.is_assignable_from(type_of<Mute>()));
  EXPECT_FALSE(type_of<Choir>().is_assignable_from(greeter));
  // Greeter does not derive from Object in C++, yet its registered type still counts as assignable
  // to Object.
  EXPECT_TRUE(type_of<Object>().is_assignable_from(greeter));
}

TEST(InterfacesTest, ValuesConvertThroughInterfacesBothWays) {
  auto choir = std::make_shared<SoloChoir>();
  // The pointer is handed over as a Greeter, but the value reports the class of the object behind
  // it, SoloChoir.
  Value value = std::shared_ptr<Greeter>(choir);
  EXPECT_EQ(value.type(), &type_of<SoloChoir>());
  EXPECT_EQ(value.as<std::shared_ptr<Greeter>>()->greet(), "HELLO");
  EXPECT_THROW(Value(std::make_shared<Mute>()).as<std::shared_ptr<Greeter>>(), InvalidCastError);

  // An interface method invoked by name on an object that implements it.
  const MethodInfo& greet = *type_of<LoudGreeter>().declared_methods().front();
  // The method is declared on LoudGreeter, while the receiver is a SoloChoir that was stored
  // through a Greeter pointer.
  EXPECT_EQ(greet.invoke(value, {}).as<std::string>(), "HELLO");
}

TEST(InterfacesTest, ArraysAndCollectionsAreWalkableSequences) {
  const Type& sequence = type_of<Enumerable>();
  EXPECT_EQ(sequence.full_name(), "Platform.Collections.IEnumerable");
  EXPECT_TRUE(sequence.is_assignable_from(type_of<Choir>()));
  EXPECT_TRUE(sequence.is_assignable_from(type_of<std::string>().array_type()));
  EXPECT_FALSE(sequence.is_assignable_from(type_of<Mute>()));

  Value array = std::vector<std::string>{"a", "b"};
  EXPECT_EQ(items_of(array), (std::vector<Value>{std::string("a"), std::string("b")}));
  EXPECT_EQ(items_of(Value(std::make_shared<SoloChoir>())),
            (std::vector<Value>{std::string("alto"), std::int32_t{2}}));
  // What is no sequence gives nullopt rather than an empty list, so a caller can tell it from a
  // sequence without items. A string counts as one value, not as a row of characters.
  EXPECT_EQ(items_of(Value(std::make_shared<Mute>())), std::nullopt);
  EXPECT_EQ(items_of(Value(std::string("text"))), std::nullopt);
  EXPECT_EQ(items_of(Value()), std::nullopt);
}

}  // namespace
}  // namespace platform::rtti
