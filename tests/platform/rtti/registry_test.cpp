/*
 * Checks the registry and the descriptions it hands out: names and modules, assignability, typed
 * values, and reading, writing or calling members by name. The registrations of Colour, Shade,
 * Shape and Circle supply the data, and several tests pick members by position, so the order of
 * the calls there is part of the expectations. Twice and Again are left out of those registrations
 * because one test registers them itself to provoke the refusals.
 */
#include <gtest/gtest.h>

#include "platform/rtti/rtti.h"

namespace platform::rtti {
namespace {

struct Colour {
  int rgb = 0;
  friend bool operator==(const Colour&, const Colour&) = default;
};

enum class Shade { Light, Dark };

class Shape : public Object {
  PLATFORM_RTTI_OBJECT(Shape)
 public:
  std::string name = "shape";
  static inline std::int32_t created_ = 0;
  std::string describe(std::int32_t times) const { return name + " x" + std::to_string(times); }
  // Accepts an empty pointer and answers "shape:none" for it.
  std::string take(const std::shared_ptr<Shape>& other) const {
    return "shape:" + (other ? other->name : "none");
  }
  static std::string make_label(bool loud) { return loud ? "LOUD" : "quiet"; }
  void fail() { throw std::runtime_error("inner trouble"); }

 private:
  // Lets the helper below form a pointer to the private member, which the registration code could
  // not name itself.
  friend struct ShapeRegistration;
  std::string secret_ = "hidden";
};

class Circle : public Shape {
  PLATFORM_RTTI_OBJECT(Circle)
 public:
  Circle() = default;
  explicit Circle(double r) : radius(r) {}
  double radius = 1.0;
  std::optional<std::int32_t> count;
  Colour colour;
};

struct ShapeRegistration {
  static auto secret() { return &Shape::secret_; }
};

PLATFORM_RTTI_REGISTER(Colour, "Tests.Colour", "Tests.Shapes") {
  type.constructor();
}
// No constructor is registered for the enumeration, and a later test relies on create_instance
// failing for it.
PLATFORM_RTTI_REGISTER(Shade, "Tests.Shade", "Tests.Shapes") {}

PLATFORM_RTTI_REGISTER(Shape, "Tests.Shape", "Tests.Shapes") {
  // Methods are later fetched by index in this order: Describe 0, Take 1, Fail 2, Label 3.
  type.constructor()
      .field("Name", &Shape::name)
      .field("secret_", ShapeRegistration::secret(), Visibility::Private)
      .static_field("Created", &Shape::created_, Visibility::Public, false)
      .method("Describe", &Shape::describe)
      .method("Take", &Shape::take)
      .method("Fail", &Shape::fail)
      .static_method("Label", &Shape::make_label)
      .property(
          "Upper", [](const Shape& s) { return s.name + "!"; },
          [](Shape& s, const std::string& v) { s.name = v; });
}

PLATFORM_RTTI_REGISTER(Circle, "Tests.Circle", "Tests.Shapes") {
  // Circle registers a "Describe" of its own beside the inherited one. The default constructor
  // gets index 0 and the one taking a double index 1.
  type.base<Shape>()
      .constructor()
      .constructor_with<double>()
      .field("Radius", &Circle::radius)
      .field("Count", &Circle::count)
      .field("Colour", &Circle::colour)
      .method("Describe",
              [](const Circle&, std::int32_t times) { return "circle x" + std::to_string(times); });
}

// Registered by the test itself: the second registration under a name (or of a class) must be refused.
class Twice final : public Object {
  PLATFORM_RTTI_OBJECT(Twice)
};
class Again final : public Object {
  PLATFORM_RTTI_OBJECT(Again)
};

TEST(RegistryTest, ANameInAModuleOrAClassIsRegisteredOnceAndASecondTimeIsRefusedNamingBoth) {
  // Constructing the builder is what registers the type; the temporary is dropped at once and the
  // type stays, as the lookups at the end show.
  TypeBuilder<Twice>("Tests.Twice", "Tests.First");
  try {
    TypeBuilder<Again>("Tests.Twice", "Tests.First");
    ADD_FAILURE() << "a second type under one name is accepted";
  } catch (const InvalidOperationError& error) {
    const std::string message = error.what();
    // The message must quote the contested name and module and give the C++ names of both classes.
    // Those include the namespaces, so moving the classes changes the expected text.
    for (const char* part : {"'Tests.Twice'", "platform::rtti::(anonymous namespace)::Again",
                             "platform::rtti::(anonymous namespace)::Twice", "'Tests.First'"}) {
      EXPECT_NE(message.find(part), std::string::npos) << part << " in: " << message;
    }
  }
  // Name and module are both new here; it is the class that is already registered.
  EXPECT_THROW(TypeBuilder<Twice>("Tests.Twice.Renamed", "Tests.Second"), InvalidOperationError);
  EXPECT_EQ(Registry::instance().find_type("Tests.Twice"), &type_of<Twice>());
  // A refused registration leaves nothing behind: the new name is not found, and Again still
  // counts as unregistered.
  EXPECT_EQ(Registry::instance().find_type("Tests.Twice.Renamed"), nullptr);
  EXPECT_FALSE(type_of<Again>().is_registered());
}

TEST(RegistryTest, TypesHaveNamesModulesAndBases) {
  const Type& circle = type_of<Circle>();
  EXPECT_EQ(circle.full_name(), "Tests.Circle");
  // The full name is split at its last dot: "Tests.Circle" gives "Circle" and the namespace
  // "Tests".
  EXPECT_EQ(circle.name(), "Circle");
  EXPECT_EQ(circle.namespace_name(), "Tests");
  EXPECT_EQ(circle.assembly()->name(), "Tests.Shapes");
  EXPECT_EQ(circle.base_type(), &type_of<Shape>());
  // Shape names no base in its registration and still has Object as its base.
  EXPECT_EQ(type_of<Shape>().base_type(), &type_of<Object>());
  EXPECT_EQ(Registry::instance().find_type("Tests.Circle"), &circle);
  EXPECT_EQ(Registry::instance().resolve_qualified("Tests.Circle, Tests.Shapes"), &circle);
  // The type exists, but the module after the comma has to match as well.
  EXPECT_EQ(Registry::instance().resolve_qualified("Tests.Circle, Other"), nullptr);
  EXPECT_EQ(Registry::instance().find_type("Tests.Missing"), nullptr);
  EXPECT_EQ(type_of<std::string>().assembly()->name(), kCoreAssemblyName);
}

TEST(RegistryTest, AssignabilityFollowsTheBaseChainNullablesAndArrays) {
  EXPECT_TRUE(type_of<Shape>().is_assignable_from(type_of<Circle>()));
  EXPECT_FALSE(type_of<Circle>().is_assignable_from(type_of<Shape>()));
  // Object accepts value types such as integers too, not only classes derived from it in C++.
  EXPECT_TRUE(type_of<Object>().is_assignable_from(type_of<std::int32_t>()));
  const Type& nullable_int = type_of<std::optional<std::int32_t>>();
  EXPECT_TRUE(nullable_int.is_nullable());
  EXPECT_EQ(nullable_int.element_type(), &type_of<std::int32_t>());
  EXPECT_TRUE(nullable_int.is_assignable_from(type_of<std::int32_t>()));
  const Type& shapes = type_of<Shape>().array_type();
  EXPECT_EQ(shapes.full_name(), "Tests.Shape[]");
  // Asking for the array of Shape and for the C++ vector type leads to the same type object, so
  // comparing addresses is enough.
  EXPECT_EQ(&shapes, &type_of<std::vector<std::shared_ptr<Shape>>>());
  // Arrays follow their elements: a Circle array is accepted where a Shape array is wanted.
  EXPECT_TRUE(shapes.is_assignable_from(type_of<Circle>().array_type()));
  EXPECT_TRUE(type_of<Colour>().is_value_type());
  EXPECT_EQ(type_of<Shade>().kind(), TypeKind::Enumeration);
}

TEST(RegistryTest, ValuesKnowTheirTypeAndRefuseWrongCasts) {
  Value text = std::string("abc");
  EXPECT_EQ(text.type(), &type_of<std::string>());
  EXPECT_EQ(text.as<std::string>(), "abc");
  EXPECT_THROW(text.as<std::int32_t>(), InvalidCastError);
  Value colour = Colour{7};
  EXPECT_EQ(colour.type(), &type_of<Colour>());
  EXPECT_EQ(colour.as<Colour>(), Colour{7});
  EXPECT_THROW(colour.as<Shade>(), InvalidCastError);
  auto circle = std::make_shared<Circle>();
  Value object = circle;
  EXPECT_EQ(object.type(), &type_of<Circle>());
  // Reading as a pointer to the base class gives back the same object, not a copy.
  EXPECT_EQ(object.as<std::shared_ptr<Shape>>(), circle);
  EXPECT_FALSE(Value(std::make_shared<Shape>()).is<std::shared_ptr<Circle>>());
  EXPECT_TRUE(Value().is_null());
  // A null value reads as an empty pointer instead of throwing, and an empty optional becomes a
  // null value.
  EXPECT_EQ(Value().as<std::shared_ptr<Shape>>(), nullptr);
  EXPECT_EQ(Value(std::optional<std::int32_t>()).is_null(), true);
}

TEST(RegistryTest, ListedMembersAreOwnThenNonPrivateInherited) {
  std::vector<std::string> names;
  for (const FieldInfo* field : type_of<Circle>().fields()) {
    names.push_back(field->name);
  }
  // Own fields come in order of registration, then those of the base. "secret_" is missing because
  // it is private to Shape, while the static "Created" is inherited like the rest.
  EXPECT_EQ(names, (std::vector<std::string>{"Radius", "Count", "Colour", "Name", "Created"}));
  names.clear();
  for (const FieldInfo* field : type_of<Shape>().fields()) {
    names.push_back(field->name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Name", "secret_", "Created"}));
}

TEST(RegistryTest, FieldsAndPropertiesReadAndWriteByName) {
  auto circle = std::make_shared<Circle>();
  Value target = circle;
  // Searches only the fields a type declares itself, so fields of Shape must be looked up on
  // Shape, even for a Circle object. An unknown name gives null, which the calls below do not
  // check.
  auto find_field = [](const Type& type, std::string_view name) -> const FieldInfo* {
    for (const auto& f : type.declared_fields()) {
      if (f->name == name) {
        return f.get();
      }
    }
    return nullptr;
  };
  // The field is an optional: a plain integer fills it, and a null value empties it again.
  find_field(type_of<Circle>(), "Count")->set(target, std::int32_t{3});
  EXPECT_EQ(circle->count, 3);
  find_field(type_of<Circle>(), "Count")->set(target, Value());
  EXPECT_FALSE(circle->count.has_value());
  EXPECT_THROW(find_field(type_of<Circle>(), "Radius")->set(target, std::string("x")), InvalidCastError);
  // Private visibility keeps a field out of derived listings but does not stop a read through its
  // description.
  EXPECT_EQ(find_field(type_of<Shape>(), "secret_")->get(target).as<std::string>(), "hidden");
  // A static field needs no object, so the target is a null value.
  find_field(type_of<Shape>(), "Created")->set(Value(), std::int32_t{5});
  EXPECT_EQ(Shape::created_, 5);

  const PropertyInfo& upper = *type_of<Shape>().declared_properties().front();
  // The getter appends "!" and the setter stores the text as given, so "shape" reads as "shape!"
  // and writing "disc" makes the name "disc".
  EXPECT_EQ(upper.get(target).as<std::string>(), "shape!");
  upper.set(target, std::string("disc"));
  EXPECT_EQ(circle->name, "disc");
}

TEST(RegistryTest, MethodsAndConstructorsInvokeAndWrapInnerFailures) {
  auto circle = std::make_shared<Circle>();
  Value target = circle;
  const auto& shape_methods = type_of<Shape>().declared_methods();
  // Calling Shape's description on a Circle runs Shape's version, "shape x2". The description
  // chosen decides, not the class of the object, so Circle's own must be fetched from Circle.
  EXPECT_EQ(shape_methods[0]->invoke(target, {std::int32_t{2}}).as<std::string>(), "shape x2");
  EXPECT_EQ(type_of<Circle>().declared_methods()[0]->invoke(target, {std::int32_t{2}}).as<std::string>(),
            "circle x2");
  EXPECT_EQ(shape_methods[1]->invoke(target, {Value(circle)}).as<std::string>(), "shape:shape");
  EXPECT_EQ(shape_methods[3]->invoke(Value(), {true}).as<std::string>(), "LOUD");
  // A missing argument and an argument of the wrong type raise different errors; the text "2" is
  // not converted to a number.
  EXPECT_THROW(shape_methods[0]->invoke(target, {}), InvalidOperationError);
  EXPECT_THROW(shape_methods[0]->invoke(target, {std::string("2")}), InvalidCastError);
  try {
    shape_methods[2]->invoke(target, {});
    FAIL() << "expected a failure";
  } catch (const TargetInvocationError& wrapper) {
    // An error thrown by the method itself arrives wrapped, and the original with its message is
    // found inside.
    auto inner = inner_failure(std::current_exception());
    EXPECT_EQ(failure_message(inner), "inner trouble");
  }

  auto made = type_of<Circle>().declared_constructors()[1]->invoke({2.5});
  EXPECT_EQ(made.as<std::shared_ptr<Circle>>()->radius, 2.5);
  EXPECT_EQ(type_of<Circle>().create_instance().type(), &type_of<Circle>());
  // Without a registered constructor there is nothing to create an instance with.
  EXPECT_THROW(type_of<Shade>().create_instance(), MissingMemberError);
}

TEST(RegistryTest, TheApplicationDomainListsTheModulesByName) {
  const Type* domain_type =
      Registry::instance().core_assembly() ? Registry::instance().find_type("Platform.AppDomain") : nullptr;
  ASSERT_NE(domain_type, nullptr);
  // The property is read without a target object; its result is then the object the method is
  // invoked on.
  Value domain = domain_type->declared_properties().front()->get(Value());
  Value assemblies = domain_type->declared_methods().front()->invoke(domain, {false});
  auto list = assemblies.as<std::vector<std::shared_ptr<Assembly>>>();
  // At least the core module and "Tests.Shapes" exist. More may be registered in the same program,
  // so this is a lower bound.
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list.front()->name(), kCoreAssemblyName);
  EXPECT_EQ(assemblies.type(), &type_of<Assembly>().array_type());
}

}  // namespace
}  // namespace platform::rtti
