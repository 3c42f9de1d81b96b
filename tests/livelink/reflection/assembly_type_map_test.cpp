/*
 * Registers small types, fields, constructors and module attributes with the runtime type
 * registry, then looks them up through the type map. The AssemblyTypeMap calls work on one map
 * shared by the process, while LoadedTypeMap objects are built on a module list that the test
 * chooses, or on none. The registrations are part of the test data: their module names, their
 * order and the order of names decide what several tests expect. Types are compared by address, so
 * two types of the same full name can be told apart.
 */
#include "livelink/reflection/assembly_type_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/livelink/reflection/fake_toolkit.h"

namespace varrowick::livelink {
namespace {

using platform::rtti::Object;
using platform::rtti::Registry;
using platform::rtti::Type;
using platform::rtti::type_of;

// Pages, and module-level attributes that map markup paths to them.
class ItemsPage : public Object {
  PLATFORM_RTTI_OBJECT(ItemsPage)
};
class ScanPage : public Object {
  PLATFORM_RTTI_OBJECT(ScanPage)
};
// Lets the tests check that an attribute derived from the markup-resource attribute counts like
// the base itself. The path and the type are handed to the inherited constructor.
class PageMarkupAttribute : public fake::MarkupResourceAttribute {
  PLATFORM_RTTI_OBJECT(PageMarkupAttribute)
 public:
  using MarkupResourceAttribute::MarkupResourceAttribute;
};
// Has the same properties, but is no markup-resource attribute.
class LookalikeAttribute : public Object {
  PLATFORM_RTTI_OBJECT(LookalikeAttribute)
 public:
  LookalikeAttribute(std::string resource_path, const Type* page_type)
      : path(std::move(resource_path)), type(page_type) {}
  std::string path;
  const Type* type;
};

// Both pages belong to "Tests.Pages". Look-up by markup path compares this module, wherever the
// attribute naming the page is attached.
PLATFORM_RTTI_REGISTER(ItemsPage, "Tests.Pages.ItemsPage", "Tests.Pages") {}
PLATFORM_RTTI_REGISTER(ScanPage, "Tests.Pages.ScanPage", "Tests.Pages") {}
PLATFORM_RTTI_REGISTER(PageMarkupAttribute, "Tests.Pages.PageMarkupAttribute", "Tests.Pages") {
  // Tells the registry about the base class. LookalikeAttribute below has no such link and is not
  // counted, although it offers properties for the same two values.
  type.base<fake::MarkupResourceAttribute>();
}
PLATFORM_RTTI_REGISTER(LookalikeAttribute, "Tests.Pages.LookalikeAttribute", "Tests.Pages") {
  type.property("ResourcePath", [](const LookalikeAttribute& a) { return a.path; })
      .property("Type", [](const LookalikeAttribute& a) { return a.type; });
}

PLATFORM_RTTI_ASSEMBLY_ATTRIBUTE("Tests.Pages",
                                 std::make_shared<fake::MarkupResourceAttribute>("Pages/Items.xml",
                                                                                 &type_of<ItemsPage>()));
// Attached to one module but naming a page of another, so a look-up that compared the attribute's
// own module would give a different answer.
PLATFORM_RTTI_ASSEMBLY_ATTRIBUTE("Tests.Markup", std::make_shared<PageMarkupAttribute>("Pages/Scan.xml",
                                                                                       &type_of<ScanPage>()));
PLATFORM_RTTI_ASSEMBLY_ATTRIBUTE("Tests.Pages", std::make_shared<LookalikeAttribute>("Pages/Lookalike.xml",
                                                                                     &type_of<ItemsPage>()));

// Attached properties: declared by a grid, inherited by a derived grid; another type with the short name
// "Grid" (first in name order) has only an instance field of that name.
class Grid : public fake::VisualElement {
  PLATFORM_RTTI_OBJECT(Grid)
 public:
  // An attached property is found through a field named after it with "Property" appended: "Row"
  // leads to "RowProperty".
  static inline const fake::BindablePropertyPtr RowProperty = std::make_shared<fake::BindableProperty>("Row");
};
// Declares no field of its own, so a look-up of "Row" on it succeeds only by going on to the base
// class.
class StackGrid : public Grid {
  PLATFORM_RTTI_OBJECT(StackGrid)
};
class LookalikeGrid : public Object {
  PLATFORM_RTTI_OBJECT(LookalikeGrid)
 public:
  // Holds the very same property object as Grid and is registered under the same field name. What
  // differs is that it belongs to an instance and is not static.
  fake::BindablePropertyPtr row = Grid::RowProperty;
};
PLATFORM_RTTI_REGISTER(Grid, "Tests.FakeToolkit.Grid", fake::kModule) {
  type.base<fake::VisualElement>().static_field("RowProperty", &Grid::RowProperty);
}
PLATFORM_RTTI_REGISTER(StackGrid, "Tests.Layouts.StackGrid", "Tests.Layouts") {
  type.base<Grid>();
}
// "Tests.AaLookalike.Grid" sorts before "Tests.FakeToolkit.Grid", so a search in name order meets
// this unsuitable type first and has to go on.
PLATFORM_RTTI_REGISTER(LookalikeGrid, "Tests.AaLookalike.Grid", "Tests.Layouts") {
  type.field("RowProperty", &LookalikeGrid::row);
}

// Two modules defining a type of the same full name: "Tests.Early" is loaded first, but registers its twin
// last (so the registry's own look-up by name, which keeps the last registered, answers the early one).
class EarlyMarker : public Object {
  PLATFORM_RTTI_OBJECT(EarlyMarker)
};
class LateTwin : public Object {
  PLATFORM_RTTI_OBJECT(LateTwin)
};
class EarlyTwin : public Object {
  PLATFORM_RTTI_OBJECT(EarlyTwin)
};
// Being registered ahead of LateTwin puts "Tests.Early" before "Tests.Late" in the module order.
// Moving this line below the next one would turn the expected winner around.
PLATFORM_RTTI_REGISTER(EarlyMarker, "Tests.Early.Marker", "Tests.Early") {}
PLATFORM_RTTI_REGISTER(LateTwin, "Tests.Twins.Twin", "Tests.Late") {}
PLATFORM_RTTI_REGISTER(EarlyTwin, "Tests.Twins.Twin", "Tests.Early") {}

// Types in toolkit modules and one with the toolkit's prefix outside them.
class PopupFrame : public Object {
  PLATFORM_RTTI_OBJECT(PopupFrame)
};
class Shouting : public Object {
  PLATFORM_RTTI_OBJECT(Shouting)
};
class Stray : public Object {
  PLATFORM_RTTI_OBJECT(Stray)
};
PLATFORM_RTTI_REGISTER(PopupFrame, "Platform.Ui.Popup.PopupFrame", "Platform.Ui.Popup") {}
// The module name has the usual spelling, while the type name has its prefix in capitals. This
// tests that the prefix is recognised in any letter case.
PLATFORM_RTTI_REGISTER(Shouting, "PLATFORM.UI.Shouting", "Platform.Ui.Scanner") {}
PLATFORM_RTTI_REGISTER(Stray, "Platform.Ui.Stray", "Tests.Stray") {}

class Shelf : public Object {
  PLATFORM_RTTI_OBJECT(Shelf)
 public:
  // The constructors do nothing, since the tests only choose between their signatures and never
  // create a Shelf.
  explicit Shelf(const std::shared_ptr<fake::VisualElement>&) {}
  Shelf(const std::string&, std::int32_t) {}
};
PLATFORM_RTTI_REGISTER(Shelf, "Tests.Pages.Shelf", "Tests.Pages") {
  // The order of these calls fixes the positions in declared_constructors(): 0 takes the element,
  // 1 the text and the number.
  type.constructor_with<std::shared_ptr<fake::VisualElement>>().constructor_with<std::string, std::int32_t>();
}

// Keeps the order of the modules, so comparing two results compares order as well as content. Each
// entry is dereferenced and must not be null.
std::vector<std::string> module_names(const std::vector<std::shared_ptr<platform::rtti::Assembly>>& modules) {
  std::vector<std::string> names;
  for (const auto& module : modules) {
    names.push_back(module->name());
  }
  return names;
}

TEST(AssemblyTypeMapTest, LoadedModulesComeFromTheCoreModulesApplicationDomain) {
  auto loaded = AssemblyTypeMap::GetLoadedAssemblies();
  // An assertion that ends the test, because the lines below dereference the optional.
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(module_names(*loaded), module_names(Registry::instance().assemblies()));
  EXPECT_EQ(loaded->front()->name(), "Platform.Core");
  ASSERT_TRUE(AssemblyTypeMap::Assemblies().has_value());
  EXPECT_EQ(module_names(*AssemblyTypeMap::Assemblies()), module_names(*loaded));
}

TEST(AssemblyTypeMapTest, FindsTypesByFullNameArrayNameAndInTheToolkitModules) {
  const Type& items = type_of<ItemsPage>();
  EXPECT_EQ(AssemblyTypeMap::FindType("Tests.Pages.ItemsPage"), &items);
  // The name before "[]" is looked up and its array type returned, once per pair of brackets.
  // Comparing addresses also requires array_type() to give the same object each time.
  EXPECT_EQ(AssemblyTypeMap::FindType("Tests.Pages.ItemsPage[]"), &items.array_type());
  EXPECT_EQ(AssemblyTypeMap::FindType("Tests.Pages.ItemsPage[][]"), &items.array_type().array_type());
  EXPECT_EQ(AssemblyTypeMap::FindType("Tests.Pages.Missing[]"), nullptr);
  EXPECT_EQ(AssemblyTypeMap::FindType("Tests.Pages.Missing"), nullptr);
  EXPECT_EQ(AssemblyTypeMap::FindType("Platform.Ui.Missing"), nullptr);
  // This type has the toolkit's prefix but lives in "Tests.Stray". The map of all loaded modules
  // finds it, while FindToolkitType below does not.
  EXPECT_EQ(AssemblyTypeMap::FindType("Platform.Ui.Stray"), &type_of<Stray>());
  EXPECT_EQ(AssemblyTypeMap::TypesByName().at("Platform.String"), &type_of<std::string>());

  // Straight in the toolkit's modules: the prefix in any letter case, the rest as registered.
  EXPECT_EQ(AssemblyTypeMap::FindToolkitType("Platform.Ui.Popup.PopupFrame"), &type_of<PopupFrame>());
  EXPECT_EQ(AssemblyTypeMap::FindToolkitType("PLATFORM.UI.Shouting"), &type_of<Shouting>());
  // The prefix passes in this spelling, but the full name must then match exactly, and the type is
  // registered with "Ui".
  EXPECT_EQ(AssemblyTypeMap::FindToolkitType("Platform.UI.Popup.PopupFrame"), nullptr);
  EXPECT_EQ(AssemblyTypeMap::FindToolkitType("Platform.Ui.Stray"), nullptr);
  EXPECT_EQ(AssemblyTypeMap::FindToolkitType("Tests.Pages.ItemsPage"), nullptr);
  // Caught by hand because the message is checked too, which EXPECT_THROW does not do.
  try {
    AssemblyTypeMap::FindToolkitType("");
    FAIL() << "expected an invalid-operation error";
  } catch (const platform::InvalidOperationError& e) {
    EXPECT_EQ(e.what(), AssemblyTypeMap::kEmptyNameMessage);
  }
  // Taking off the brackets leaves an empty name, which is refused just as it is when passed
  // directly.
  EXPECT_THROW(AssemblyTypeMap::FindType("[]"), platform::InvalidOperationError);
}

TEST(AssemblyTypeMapTest, TheLaterModuleWinsForEqualFullNames) {
  // The two look-ups disagree on purpose: the registry answers the type registered last, the map
  // the one from the later module.
  EXPECT_EQ(Registry::instance().find_type("Tests.Twins.Twin"), &type_of<EarlyTwin>());
  EXPECT_EQ(AssemblyTypeMap::FindType("Tests.Twins.Twin"), &type_of<LateTwin>());

  auto early = Registry::instance().find_assembly("Tests.Early");
  auto late = Registry::instance().find_assembly("Tests.Late");
  // The same two modules in reverse order give the other twin, so the order of the list decides
  // and not that of the registry. The null entry in between must be passed over.
  LoadedTypeMap early_last(LoadedTypeMap::AssemblyList{late, nullptr, early});
  EXPECT_EQ(early_last.FindType("Tests.Twins.Twin"), &type_of<EarlyTwin>());
  EXPECT_EQ(early_last.FindType("Tests.Early.Marker"), &type_of<EarlyMarker>());
  EXPECT_EQ(early_last.FindType("Tests.Pages.ItemsPage"), nullptr);  // its module is not in the list
}

TEST(AssemblyTypeMapTest, WithoutAModuleListOnlyToolkitModulesAreAsked) {
  // No list at all is a valid state: the map by name stays empty, and attached properties cannot
  // be found either, although Grid is registered.
  LoadedTypeMap none(std::nullopt);
  EXPECT_EQ(none.FindType("Tests.Pages.ItemsPage"), nullptr);
  EXPECT_EQ(none.FindType("Platform.Ui.Popup.PopupFrame"), &type_of<PopupFrame>());
  EXPECT_FALSE(none.FindAttachedProperty("Grid", "Row").has_value());
  EXPECT_TRUE(none.TypesByName().empty());
}

TEST(AssemblyTypeMapTest, MarkupPathsMapToTypesOfTheNamedModuleAfterTheFill) {
  LoadedTypeMap fresh(Registry::instance().assemblies());
  // Looking up a markup path does not start the fill itself, so callers have to run EnsureLoaded
  // first.
  EXPECT_EQ(fresh.FindTypeByMarkupPath("Tests.Pages", "Pages/Items.xml"), nullptr);  // nothing read yet
  fresh.EnsureLoaded();
  EXPECT_EQ(fresh.FindTypeByMarkupPath("Tests.Pages", "Pages/Items.xml"), &type_of<ItemsPage>());

  AssemblyTypeMap::EnsureLoaded();
  // The two are the plain attribute for "Pages/Items.xml" and the derived one for
  // "Pages/Scan.xml". One more markup attribute in the modules read here would change this number.
  EXPECT_EQ(AssemblyTypeMap::MarkupResourceAttributes().size(), 2u);
  struct Case {
    std::optional<std::string> module;
    std::string_view path;
    const Type* expected;
  };
  // Paths are compared with regard to letter case, and a missing module name matches nothing, even
  // for a path that exists.
  for (const Case& c :
       {Case{"Tests.Pages", "Pages/Items.xml", &type_of<ItemsPage>()},
        // A derived attribute counts; the module compared is the type's, not the attribute's.
        Case{"Tests.Pages", "Pages/Scan.xml", &type_of<ScanPage>()},
        Case{"Tests.Markup", "Pages/Scan.xml", nullptr}, Case{"Tests.Pages", "pages/items.xml", nullptr},
        Case{"Tests.Pages", "Pages/Lookalike.xml", nullptr},
        Case{std::nullopt, "Pages/Items.xml", nullptr}}) {
    SCOPED_TRACE(std::string(c.path) + " in " + c.module.value_or("no module"));
    EXPECT_EQ(AssemblyTypeMap::FindTypeByMarkupPath(c.module, c.path), c.expected);
  }
}

TEST(AssemblyTypeMapTest, AttachedPropertiesAreFoundOnBaseClassesAndPairedWithTheNamedType) {
  // Grid registers a single field, so the first one is "RowProperty". A field registered ahead of
  // it would break the comparisons below.
  const platform::rtti::FieldInfo* row = type_of<Grid>().declared_fields().front().get();

  auto stack = AssemblyTypeMap::FindAttachedProperty("StackGrid", "Row");
  ASSERT_TRUE(stack.has_value());
  // The pair names the type that was asked for, while the field comes from the base class that
  // declares it.
  EXPECT_EQ(stack->first, &type_of<StackGrid>());
  EXPECT_EQ(stack->second, row);
  // A static field needs no instance, hence the empty argument.
  EXPECT_EQ(stack->second->get({}).object(), Grid::RowProperty);

  // "Tests.AaLookalike.Grid" comes first by name but has no static field: the next "Grid" answers.
  auto grid = AssemblyTypeMap::FindAttachedProperty("Grid", "Row");
  ASSERT_TRUE(grid.has_value());
  EXPECT_EQ(grid->first, &type_of<Grid>());
  EXPECT_FALSE(AssemblyTypeMap::FindAttachedProperty("Grid", "Column").has_value());
  // "tackGrid" is the end of a registered name but not a whole short name, so a bare comparison of
  // endings would wrongly accept it.
  EXPECT_FALSE(AssemblyTypeMap::FindAttachedProperty("tackGrid", "Row").has_value());

  EXPECT_EQ(AssemblyTypeMap::FindPropertyField(type_of<StackGrid>(), "Row"), row);
  EXPECT_EQ(AssemblyTypeMap::FindPropertyField(type_of<LookalikeGrid>(), "Row"), nullptr);
  EXPECT_EQ(AssemblyTypeMap::FindPropertyField(type_of<fake::Label>(), "Text")->name, "TextProperty");
}

TEST(AssemblyTypeMapTest, ConstructorsAreFoundByAssignableArgumentTypes) {
  const Type& shelf = type_of<Shelf>();
  // Label is not the declared parameter type; it fits because it can be assigned to a
  // VisualElement parameter.
  std::vector<const Type*> label = {&type_of<fake::Label>()};
  EXPECT_EQ(&AssemblyTypeMap::FindConstructor(shelf, label), shelf.declared_constructors()[0].get());
  std::vector<const Type*> text_and_number = {&type_of<std::string>(), &type_of<std::int32_t>()};
  EXPECT_EQ(&AssemblyTypeMap::FindConstructor(shelf, text_and_number),
            shelf.declared_constructors()[1].get());

  // The right types in the wrong order: each argument has to fit the parameter at its own
  // position.
  std::vector<const Type*> swapped = {&type_of<std::int32_t>(), &type_of<std::string>()};
  try {
    AssemblyTypeMap::FindConstructor(shelf, swapped);
    FAIL() << "expected an invalid-operation error";
  } catch (const platform::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "No constructor of Tests.Pages.Shelf takes the argument types Int32, String");
  }
  // Shelf registers no constructor without parameters. The result is a reference, so a failed
  // search can only be reported by throwing.
  EXPECT_THROW(AssemblyTypeMap::FindConstructor(shelf, {}), platform::InvalidOperationError);
}

}  // namespace
}  // namespace varrowick::livelink
