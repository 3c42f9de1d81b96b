/*
 * Tests the general reflection helpers: type name checks, member walks, access to properties and
 * fields, method and constructor lookup, calls by name and the search for markup base types. Small
 * class families are registered first, and the tests then look up their members by the registered
 * strings. The order of registration matters, because the expected lists follow it, with a type's
 * own members before those of its bases. Base and Derived share method names on purpose, so that a
 * lookup has to choose by kind and parameter types.
 */
#include "livelink/reflection/reflection_extensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace varrowick::livelink {
namespace {

using platform::rtti::Object;
using platform::rtti::Type;
using platform::rtti::type_of;
using platform::rtti::Value;
using platform::rtti::Visibility;
using ::testing::ElementsAre;

// The C++ members are all public; which of them count as private to reflection is decided by the
// registration below.
class Base : public Object {
  PLATFORM_RTTI_OBJECT(Base)
 public:
  static inline std::string motto_ = "steady";
  std::string secret = "base secret";
  std::int32_t shared = 1;
  std::string title = "untitled";
  std::string hidden = "hidden";
};

// Adds an own field, a static Describe with the name of Base's instance method, and an Accept that
// takes the narrower type.
class Derived : public Base {
  PLATFORM_RTTI_OBJECT(Derived)
 public:
  // Declaring the other constructor removes the implicit default one, which make_shared<Derived>()
  // needs.
  Derived() = default;
  explicit Derived(std::shared_ptr<Base> parent_object) : parent(std::move(parent_object)) {}
  std::shared_ptr<Base> parent;
  double extra = 0.5;
};

using BasePtr = std::shared_ptr<Base>;
using DerivedPtr = std::shared_ptr<Derived>;

// The methods are listed in the order that the member walk test expects, so a new or moved entry
// changes that test too.
PLATFORM_RTTI_REGISTER(Base, "Tests.Reflection.Base", "Tests.Reflection") {
  type.constructor()
      .field("secret_", &Base::secret, Visibility::Private)
      .field("Shared", &Base::shared)
      .property("Title", &Base::title, [](Base& b, const std::string& v) { b.title = v; })
      .property(
          "Hidden", [](const Base& b) { return b.hidden; }, Visibility::Private)
      .static_property("Motto", [] { return Base::motto_; })
      .method("Describe", [](const Base&) { return std::string("base instance"); })
      .method("Accept", [](const Base&, const BasePtr& other) { return "base accepts " + other->title; })
      .method("Toggle", [](const Base&, bool on) { return std::string(on ? "on" : "off"); })
      .method("Combine",
              [](const Base&, const std::string& s, std::int32_t i, bool b, double d) {
                // std::to_string writes a double with six decimals, so 1.5 ends up as "1.500000".
                return s + "/" + std::to_string(i) + "/" + (b ? "yes" : "no") + "/" + std::to_string(d);
              })
      .method("Kind", [](const Base&, const Value& v) { return v.type() ? v.type()->name() : "none"; })
      .method("Fail", [](const Base&) -> std::string { throw std::runtime_error("broken inside"); });
}

// The constructor without parameters is registered first, and a test expects it at index 0. No
// properties are registered here, so those found on Derived come from Base.
PLATFORM_RTTI_REGISTER(Derived, "Tests.Reflection.Derived", "Tests.Reflection") {
  type.base<Base>()
      .constructor()
      .constructor_with<BasePtr>()
      .field("Extra", &Derived::extra)
      .static_method("Describe", [] { return std::string("derived static"); })
      .method("Accept",
              [](const Derived&, const DerivedPtr& other) { return "derived accepts " + other->title; });
}

// Compiled pages: the root and the leaf declare the construction method, the others inherit it.
class RootPage : public Object {
  PLATFORM_RTTI_OBJECT(RootPage)
};
class MiddlePage : public RootPage {
  PLATFORM_RTTI_OBJECT(MiddlePage)
};
class LeafPage : public MiddlePage {
  PLATFORM_RTTI_OBJECT(LeafPage)
};
class FinalPage : public LeafPage {
  PLATFORM_RTTI_OBJECT(FinalPage)
};
PLATFORM_RTTI_REGISTER(RootPage, "Tests.Reflection.RootPage", "Tests.Reflection") {
  type.method("BuildLayout", [](RootPage&) {});
}
// Registers no BuildLayout of its own, which makes this the type that the search for markup bases
// has to pass over.
PLATFORM_RTTI_REGISTER(MiddlePage, "Tests.Reflection.MiddlePage", "Tests.Reflection") {
  type.base<RootPage>();
}
PLATFORM_RTTI_REGISTER(LeafPage, "Tests.Reflection.LeafPage", "Tests.Reflection") {
  type.base<MiddlePage>().method("BuildLayout", [](LeafPage&) {});
}
PLATFORM_RTTI_REGISTER(FinalPage, "Tests.Reflection.FinalPage", "Tests.Reflection") {
  type.base<LeafPage>();
}

// Works for methods, properties and fields alike, since it needs just a name member. Each call
// walks the sequence from its start.
template <class Member>
std::vector<std::string> names(const LazySequence<const Member*>& members) {
  std::vector<std::string> names;
  for (const Member* member : members) {
    names.push_back(member->name);
  }
  return names;
}

TEST(ReflectionExtensionsTest, TypeNameTestsCompareFullNamesUpTheBaseChain) {
  const Type& derived = type_of<Derived>();
  // is_named accepts the type itself or one of its bases, while derives leaves out the type
  // itself. That is why the row for Derived has true and then false.
  struct Case {
    std::string_view name;
    bool is_named;
    bool derives;
  };
  // The last three rows must fail: a short name without its namespace, a full name in the wrong
  // case, and the full name of an unrelated type.
  for (const Case& c :
       {Case{"Tests.Reflection.Derived", true, false}, Case{"Tests.Reflection.Base", true, true},
        Case{"Platform.Object", true, true}, Case{"Derived", false, false},
        Case{"tests.reflection.base", false, false}, Case{"Tests.Reflection.LeafPage", false, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReflectionExtensions::TypeIsNamed(derived, c.name), c.is_named);
    EXPECT_EQ(ReflectionExtensions::DerivesFromTypeName(derived, c.name), c.derives);
    // The same expectations hold when the type is taken from a value instead of being given
    // directly.
    Value target = std::make_shared<Derived>();
    EXPECT_EQ(ReflectionExtensions::IsOfTypeName(target, c.name), c.is_named);
    EXPECT_EQ(ReflectionExtensions::InheritsFromTypeName(target, c.name), c.derives);
  }
  // Null has no type, so the answer is false even for the root type's name, and nothing is thrown.
  EXPECT_FALSE(ReflectionExtensions::IsOfTypeName(Value(), "Platform.Object"));
  EXPECT_FALSE(ReflectionExtensions::InheritsFromTypeName(Value(), "Platform.Object"));
  EXPECT_TRUE(ReflectionExtensions::IsAssignableFrom(type_of<Base>(), derived));
  EXPECT_FALSE(ReflectionExtensions::IsAssignableFrom(derived, type_of<Base>()));
}

TEST(ReflectionExtensionsTest, MemberSequencesWalkTheTypeThenItsBasesAndStartOverEachWalk) {
  const Type& derived = type_of<Derived>();
  // Two methods from Derived are followed by six from Base. Describe and Accept appear twice,
  // because a method in the derived type does not hide one of the same name in the base.
  const std::vector<std::string> methods = {"Describe", "Accept",  "Describe", "Accept",
                                            "Toggle",   "Combine", "Kind",     "Fail"};
  EXPECT_EQ(names(ReflectionExtensions::GetAllMethods(derived)), methods);
  EXPECT_EQ(names(ReflectionExtensions::GetAllMethodsRecursive(derived)), methods);
  // Unlike the inherited public field below, inherited properties are listed just once, and the
  // private Hidden is included.
  EXPECT_THAT(names(ReflectionExtensions::GetAllProperties(derived)),
              ElementsAre("Title", "Hidden", "Motto"));
  // The derived type lists its own field and the inherited public one; then the base lists its own,
  // the private one included.
  EXPECT_THAT(names(ReflectionExtensions::GetAllFields(derived)),
              ElementsAre("Extra", "Shared", "secret_", "Shared"));

  for (const auto& sequence : {ReflectionExtensions::GetAllMethods(derived),
                               ReflectionExtensions::GetAllMethodsRecursive(derived)}) {
    // Two steps from the first method pass Derived's Describe and Accept and reach Base's
    // Describe. The walk is left unfinished there, to show that the next one does not continue
    // from it.
    auto first = sequence.begin();
    ++first;
    ++first;
    EXPECT_EQ((*first)->declaring_type, &type_of<Base>());
    EXPECT_EQ(names(sequence), methods);  // a new walk starts from the beginning
  }
  EXPECT_TRUE(names(ReflectionExtensions::GetAllFields(type_of<Object>())).empty());

  auto constructors = ReflectionExtensions::get_declared_constructors(derived);
  ASSERT_EQ(constructors.size(), 2u);
  EXPECT_TRUE(constructors[0]->parameter_types.empty());
}

TEST(ReflectionExtensionsTest, PropertiesAndFieldsAreReadAndWrittenByName) {
  // The value refers to the same object as derived, so writes made by name can be checked directly
  // on the C++ members.
  auto derived = std::make_shared<Derived>();
  Value target = derived;

  EXPECT_EQ(ReflectionExtensions::GetPropertyValue(target, "Title").as<std::string>(), "untitled");
  ReflectionExtensions::SetPropertyValue(target, "Title", std::string("shelf"));
  EXPECT_EQ(derived->title, "shelf");
  // A static property can be read through an instance as well.
  EXPECT_EQ(ReflectionExtensions::GetPropertyValue(target, "Motto").as<std::string>(), "steady");

  // A private field of the base class is reached; a private property of the base class is not listed.
  EXPECT_EQ(ReflectionExtensions::GetFieldValue(target, "secret_").as<std::string>(), "base secret");
  ReflectionExtensions::SetFieldValue(target, "secret_", std::string("changed"));
  EXPECT_EQ(derived->secret, "changed");
  try {
    ReflectionExtensions::GetPropertyValue(target, "Hidden");
    FAIL() << "a private property of a base class is not listed";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Property 'Hidden' not found");
  }
  // FindProperty does reach the base's private property, with Base as its declaring type, although
  // GetPropertyValue has just failed for the same name.
  EXPECT_EQ(ReflectionExtensions::FindProperty(type_of<Derived>(), "Hidden")->declaring_type,
            &type_of<Base>());
  EXPECT_EQ(ReflectionExtensions::FindProperty(type_of<Derived>(), "Missing"), nullptr);

  try {
    ReflectionExtensions::SetFieldValue(target, "Nope", std::int32_t{1});
    FAIL() << "expected a missing-field error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Field 'Nope' not found");
  }
  EXPECT_THROW(ReflectionExtensions::SetPropertyValue(target, "Nope", Value()), std::runtime_error);
  // Extra is a double, and a string is not converted to it.
  EXPECT_THROW(ReflectionExtensions::SetFieldValue(target, "Extra", std::string("x")),
               platform::InvalidCastError);
  // A null target has its own error type, distinct from the one for a missing name.
  EXPECT_THROW(ReflectionExtensions::GetFieldValue(Value(), "Extra"), platform::ArgumentNullError);
}

TEST(ReflectionExtensionsTest, FindMethodMatchesKindAndAssignableParametersConstructorsNeedEqualTypes) {
  const Type& derived = type_of<Derived>();
  const Type* base_type = &type_of<Base>();
  const Type* derived_type = &derived;

  // The derived type's static method of the same name comes first in the walk, and is skipped.
  EXPECT_EQ(ReflectionExtensions::FindMethod(derived, "Describe", true, std::nullopt).declaring_type,
            base_type);
  EXPECT_TRUE(ReflectionExtensions::FindMethod(derived, "Describe", false, std::nullopt).is_static);

  std::vector<const Type*> derived_only = {derived_type};
  std::vector<const Type*> base_only = {base_type};
  // A Derived argument would fit both versions of Accept, and the walk meets Derived's first.
  EXPECT_EQ(ReflectionExtensions::FindMethod(derived, "Accept", true, derived_only).declaring_type,
            derived_type);
  // A Base argument does not fit the parameter of type Derived, so the search goes on to Base's
  // version.
  EXPECT_EQ(ReflectionExtensions::FindMethod(derived, "Accept", true, base_only).declaring_type, base_type);
  // No Accept takes two parameters, so the count alone rules out both. The message gives the
  // type's short name, not its full one.
  std::vector<const Type*> two = {base_type, base_type};
  try {
    ReflectionExtensions::FindMethod(derived, "Accept", true, two);
    FAIL() << "expected a missing-method error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No method 'Accept' with matching parameters on type 'Derived'");
  }

  // The constructor takes the base type: found for it, not for the derived type.
  EXPECT_EQ(ReflectionExtensions::GetConstructorExact(derived, derived_only), nullptr);
  ASSERT_NE(ReflectionExtensions::GetConstructorExact(derived, base_only), nullptr);
  // An empty list asks for the constructor without parameters; it does not mean that any
  // constructor will do.
  EXPECT_TRUE(ReflectionExtensions::GetConstructorExact(derived, {})->parameter_types.empty());
  // ParametersMatch goes by assignability, so it accepts the same list that the exact lookup
  // refused.
  EXPECT_TRUE(ReflectionExtensions::ParametersMatch(
      *ReflectionExtensions::GetConstructorExact(derived, base_only), derived_only));
}

TEST(ReflectionExtensionsTest, CallByNameChoosesByTheArgumentsDeclaredTypes) {
  auto derived = std::make_shared<Derived>();
  derived->title = "me";
  Value target = derived;

  // The types to match come from the C++ types of the arguments, so a bool finds the bool
  // parameter of Toggle.
  EXPECT_EQ(ReflectionExtensions::CallByName(target, "Toggle", true).as<std::string>(), "on");
  // The static Describe of Derived comes first in the walk, but a call on an instance passes over
  // it.
  EXPECT_EQ(ReflectionExtensions::CallByName(target, "Describe").as<std::string>(), "base instance");
  // The same object passed as a Base picks the method taking Base, as a Derived the one taking Derived.
  EXPECT_EQ(ReflectionExtensions::CallByName(target, "Accept", BasePtr(derived)).as<std::string>(),
            "base accepts me");
  EXPECT_EQ(ReflectionExtensions::CallByName(target, "Accept", derived).as<std::string>(),
            "derived accepts me");
  // The string literal has to match a std::string parameter, next to an int, a bool and a double
  // in the same call.
  EXPECT_EQ(ReflectionExtensions::CallByName(target, "Combine", "a", 2, false, 1.5).as<std::string>(),
            "a/2/no/1.500000");
  // An argument that is already a Value is not wrapped again: the method sees the type inside it,
  // Int64.
  EXPECT_EQ(ReflectionExtensions::CallByName(target, "Kind", Value(std::int64_t{4})).as<std::string>(),
            "Int64");
  // Here the parameter types are given explicitly and decide alone: the argument is a Derived, but
  // Base's version is called.
  EXPECT_EQ(ReflectionExtensions::CallByName(target, "Accept",
                                             ReflectionExtensions::TypeArray{&type_of<Base>()}, {target})
                .as<std::string>(),
            "base accepts me");

  // An int is not taken for a bool, so no version of Toggle matches.
  EXPECT_THROW(ReflectionExtensions::CallByName(target, "Toggle", 1), std::runtime_error);
  EXPECT_THROW(ReflectionExtensions::CallByName(Value(), "Toggle", true), platform::ArgumentNullError);
  try {
    ReflectionExtensions::CallByName(target, "Fail");
    FAIL() << "expected the invocation wrapper";
  } catch (const platform::TargetInvocationError&) {
    // The method's own error is kept inside the wrapper. std::current_exception gives the wrapper
    // just while it is being handled, so it has to be read within this catch block.
    EXPECT_EQ(platform::failure_message(platform::inner_failure(std::current_exception())), "broken inside");
  }
}

TEST(ReflectionExtensionsTest, MarkupBaseTypesAreTheNearestFirstBasesThatDeclareTheLayoutMethod) {
  EXPECT_TRUE(ReflectionExtensions::DeclaresLayoutMethod(type_of<LeafPage>()));
  // FinalPage inherits BuildLayout from LeafPage, but an inherited method does not count as
  // declared.
  EXPECT_FALSE(ReflectionExtensions::DeclaresLayoutMethod(type_of<FinalPage>()));
  // Going up from FinalPage, LeafPage declares the method, MiddlePage does not and is skipped, and
  // RootPage does, which gives LeafPage and then RootPage.
  EXPECT_THAT(ReflectionExtensions::GetMarkupBaseTypes(type_of<FinalPage>()),
              ElementsAre(&type_of<LeafPage>(), &type_of<RootPage>()));
  // The type asked about is left out, even though LeafPage declares the method itself.
  EXPECT_THAT(ReflectionExtensions::GetMarkupBaseTypes(type_of<LeafPage>()),
              ElementsAre(&type_of<RootPage>()));
  // RootPage declares the method but has no base that does, so the list is empty.
  EXPECT_TRUE(ReflectionExtensions::GetMarkupBaseTypes(type_of<RootPage>()).empty());
}

}  // namespace
}  // namespace varrowick::livelink
