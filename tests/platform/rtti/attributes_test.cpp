/*
 * Checks that attributes put on a type or on a module can be read back, each with its instance and
 * the arguments it was built from. The registrations at file scope supply the data and the tests
 * only look it up, so the texts and their order there must match the expectations below. The
 * attributes are registered types themselves, which is what lets the last test read their
 * properties by name.
 */
#include <gtest/gtest.h>

#include "platform/rtti/rtti.h"

namespace platform::rtti {
namespace {

class NoteAttribute : public Object {
  PLATFORM_RTTI_OBJECT(NoteAttribute)
 public:
  explicit NoteAttribute(std::string note) : text(std::move(note)) {}
  std::string text;
};

class PageNoteAttribute : public NoteAttribute {
  PLATFORM_RTTI_OBJECT(PageNoteAttribute)
 public:
  PageNoteAttribute(std::string note, const Type* noted_page)
      : NoteAttribute(std::move(note)), page(noted_page) {}
  const Type* page;
};

class Noted : public Object {
  PLATFORM_RTTI_OBJECT(Noted)
};

PLATFORM_RTTI_REGISTER(NoteAttribute, "Tests.Rtti.NoteAttribute", "Tests.Rtti.Notes") {
  type.property("Text", [](const NoteAttribute& a) { return a.text; });
}
PLATFORM_RTTI_REGISTER(PageNoteAttribute, "Tests.Rtti.PageNoteAttribute", "Tests.Rtti.Notes") {
  type.base<NoteAttribute>().property("Page", [](const PageNoteAttribute& a) { return a.page; });
}
PLATFORM_RTTI_REGISTER(Noted, "Tests.Rtti.Noted", "Tests.Rtti.Notes") {
  // The attribute object and its list of constructor arguments are handed over separately, so the
  // text is written twice. Change both together: the test compares the recorded list, not the
  // object's text.
  type.attribute(std::make_shared<NoteAttribute>("on a type"), {std::string("on a type")});
}

// Module-level attributes may name a module before any of its types is registered.
PLATFORM_RTTI_ASSEMBLY_ATTRIBUTE("Tests.Rtti.Annotated", std::make_shared<NoteAttribute>("first"),
                                 {std::string("first")});
// Same module name as above, so this becomes its second attribute. Its arguments mix a string and
// a type, and it is of a derived attribute class.
PLATFORM_RTTI_ASSEMBLY_ATTRIBUTE("Tests.Rtti.Annotated",
                                 std::make_shared<PageNoteAttribute>("second", &type_of<Noted>()),
                                 {std::string("second"), &type_of<Noted>()});

TEST(AttributesTest, TypesCarryTheirAttributesWithConstructorArguments) {
  const auto& attributes = type_of<Noted>().custom_attributes();
  ASSERT_EQ(attributes.size(), 1u);
  EXPECT_EQ(&attributes[0].attribute_type(), &type_of<NoteAttribute>());
  EXPECT_EQ(attributes[0].constructor_arguments, (std::vector<Value>{std::string("on a type")}));
  // Object is the base of Noted, and an attribute on the derived type must not show up on the
  // base.
  EXPECT_TRUE(type_of<Object>().custom_attributes().empty());
}

TEST(AttributesTest, ModulesCarryTheirAttributesInOrderOfRegistration) {
  auto module = Registry::instance().find_assembly("Tests.Rtti.Annotated");
  ASSERT_NE(module, nullptr);
  // No type is registered under this module name, so the module exists through its attributes
  // alone.
  EXPECT_TRUE(module->types().empty());
  auto attributes = module->custom_attributes();
  ASSERT_EQ(attributes.size(), 2u);
  EXPECT_EQ(&attributes[0].attribute_type(), &type_of<NoteAttribute>());
  EXPECT_EQ(&attributes[1].attribute_type(), &type_of<PageNoteAttribute>());
  EXPECT_TRUE(type_of<NoteAttribute>().is_assignable_from(attributes[1].attribute_type()));
  EXPECT_EQ(attributes[1].constructor_arguments,
            (std::vector<Value>{std::string("second"), &type_of<Noted>()}));

  // Their properties read by name like those of any other object, inherited ones included.
  Value second = attributes[1].instance;
  const Type& type = attributes[1].attribute_type();
  std::vector<std::string> names;
  for (const PropertyInfo* property : type.properties()) {
    names.push_back(property->name);
  }
  // Own properties come first, then inherited ones, which fixes the indexes below: 0 is "Page", 1
  // is "Text".
  EXPECT_EQ(names, (std::vector<std::string>{"Page", "Text"}));
  // The getter was registered for NoteAttribute, yet it reads from an instance of the derived
  // class.
  EXPECT_EQ(type.properties()[1]->get(second).as<std::string>(), "second");
  EXPECT_EQ(type.properties()[0]->get(second).as<const Type*>(), &type_of<Noted>());
  // Noted lives in this module and carries an attribute, but that belongs to the type and not to
  // the module.
  EXPECT_TRUE(Registry::instance().find_assembly("Tests.Rtti.Notes")->custom_attributes().empty());
}

}  // namespace
}  // namespace platform::rtti
