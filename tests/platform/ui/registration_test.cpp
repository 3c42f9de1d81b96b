/*
 * Checks what the runtime type registry offers to code that works by name: creating elements,
 * setting their properties, finding the content property and reaching the members of collections.
 * Look-ups go through type_named, which turns an unknown name into a thrown error, so a test stops
 * at the first type that is not registered. The last test turns to name scopes, where an element
 * finds another by a name registered on a page above it.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/rtti/rtti.h"
#include "platform/ui/core/value_conversion.h"
#include "platform/ui/elements/content_property_attribute.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/elements/name_scope.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui {
namespace {

// Returns a reference so that calls can be chained on the result. find_type gives null for an
// unknown name, and throwing here puts that name into the test's failure message.
const rtti::Type& type_named(const std::string& name) {
  const rtti::Type* type = rtti::Registry::instance().find_type(name);
  if (type == nullptr) {
    throw std::runtime_error("not registered: " + name);
  }
  return *type;
}

// Markup creates elements by full name and sets their properties by name.
TEST(RegistrationTest, MarkupCanCreateEveryElementKindByNameAndSetItsProperties) {
  const std::set<std::string> creatable = {"ContentPage",
                                           "NavigationPage",
                                           "MasterDetailPage",
                                           "Shell",
                                           "ShellContent",
                                           "ShellSection",
                                           "ShellItem",
                                           "FlyoutItem",
                                           "StackLayout",
                                           "Grid",
                                           "Frame",
                                           "ScrollView",
                                           "ContentView",
                                           "Label",
                                           "Image",
                                           "Entry",
                                           "SearchBar",
                                           "Button",
                                           "BoxView",
                                           "ListView",
                                           "ViewCell",
                                           "MenuItem",
                                           "ToolbarItem",
                                           "TapGestureRecognizer",
                                           "DataTemplate",
                                           "Style",
                                           "Setter",
                                           "ResourceDictionary",
                                           "Binding",
                                           "NameScope",
                                           "RowDefinition",
                                           "ColumnDefinition",
                                           "SearchHandler",
                                           "Application",
                                           "FileImageSource",
                                           "UriImageSource"};
  for (const auto& name : creatable) {
    // The set holds short names and the namespace is put in front here, so "Label" is looked up as
    // "Platform.Ui.Label".
    const rtti::Type& type = type_named("Platform.Ui." + name);
    EXPECT_EQ(type.assembly()->name(), "Platform.Ui") << name;
    // The look-up and the module of Style are still checked above; only creation without arguments
    // is passed over.
    if (name == "Style") {
      continue;  // made with its target type
    }
    rtti::Value made = type.create_instance();
    // Compares addresses: the created value has to report the very Type object that the registry
    // handed out, not just one with the same name.
    EXPECT_EQ(made.type(), &type) << name;
  }
  rtti::Value label = type_named("Platform.Ui.Label").create_instance();
  // Walks the property list as a loader does and acts on two names. If either were missing from
  // the list, its setter would not be called and the expectations after the loop would fail.
  for (const rtti::PropertyInfo* property : type_named("Platform.Ui.Label").properties()) {
    if (property->name == "Text") {
      property->set(label, std::string("set by name"));
    }
    if (property->name == "TextColor") {
      // A loader converts the markup's text to the property's type first.
      property->set(label, convert_value(std::string("Red"), *property->property_type));
    }
  }
  // The created value holds a shared pointer, so the typed getters read the same object that the
  // setters changed by name.
  EXPECT_EQ(label.as<std::shared_ptr<Label>>()->text(), "set by name");
  EXPECT_EQ(label.as<std::shared_ptr<Label>>()->text_color(), Color::Red);
}

TEST(RegistrationTest, ElementClassesNameTheirContentProperty) {
  const std::pair<const char*, const char*> cases[] = {
      {"ContentPage", "Content"}, {"StackLayout", "Children"}, {"Grid", "Children"},
      {"Frame", "Content"},       {"ScrollView", "Content"},   {"ViewCell", "View"},
      {"Shell", "Items"},         {"ShellContent", "Content"}, {"Label", ""}};
  for (const auto& [type, property] : cases) {
    EXPECT_EQ(content_property_name(type_named(std::string("Platform.Ui.") + type)), property) << type;
  }
  // Reads the same fact from the raw attribute, so that the helper used above and the stored
  // attribute data are both pinned down.
  const auto& attributes = type_named("Platform.Ui.ContentPage").custom_attributes();
  // Stops the test on a wrong count, because the next lines index the first attribute.
  ASSERT_EQ(attributes.size(), 1u);
  EXPECT_EQ(attributes[0].attribute_type().full_name(), "Platform.Ui.ContentPropertyAttribute");
  EXPECT_EQ(attributes[0].constructor_arguments.at(0).as<std::string>(), "Content");
}

TEST(RegistrationTest, PackagesLiveInTheirOwnModules) {
  EXPECT_EQ(type_named("Platform.Ui.Dialogs.DialogService").assembly()->name(), "Platform.Ui.Dialogs");
  EXPECT_EQ(type_named("Platform.Ui.Popup.PopupPage").assembly()->name(), "Platform.Ui.Popup");
  // A page type from another module must still count as a Page, so the link to the base type has
  // to work across modules.
  EXPECT_TRUE(type_named("Platform.Ui.Page").is_assignable_from(type_named("Platform.Ui.Popup.PopupPage")));
}

TEST(RegistrationTest, CollectionsTheLiveLinkChangesByNameHaveTheirMethods) {
  // The element type is part of the registered name, so a collection of views and one of toolbar
  // items are separate types and each needs its own registration.
  for (const char* name : {"Platform.Ui.ElementCollection<Platform.Ui.View>",
                           "Platform.Ui.ElementCollection<Platform.Ui.ToolbarItem>",
                           "Platform.Ui.ElementCollection<Platform.Ui.ShellItem>",
                           "Platform.Ui.ObservableCollection<Platform.Ui.ResourceDictionary>"}) {
    // Methods and properties share one set because the check asks only whether a name can be
    // reached, not which kind of member carries it.
    std::set<std::string> members;
    for (const rtti::MethodInfo* method : type_named(name).methods()) {
      members.insert(method->name);
    }
    for (const rtti::PropertyInfo* property : type_named(name).properties()) {
      members.insert(property->name);
    }
    for (const char* wanted : {"Clear", "Add", "IndexOf", "Remove", "Count"}) {
      EXPECT_TRUE(members.contains(wanted)) << name << " " << wanted;
    }
  }
}

TEST(RegistrationTest, ElementsFindNamesInTheNearestScopeAbove) {
  auto page = std::make_shared<ContentPage>();
  auto scope = std::make_shared<NameScope>();
  // The scope sits on the page and not on the label, so the look-ups below have to climb from the
  // label.
  NameScope::set_name_scope(*page, scope);
  auto label = std::make_shared<Label>();
  scope->register_name("Title", *label);
  // Makes the page the label's parent, which gives the label its way up to the scope.
  page->set_content(label);
  EXPECT_EQ(label->find_by_name<Label>("Title"), label);
  // The name exists but belongs to a Label, so asking for an Entry gives null and does not throw.
  EXPECT_EQ(label->find_by_name<Entry>("Title"), nullptr);
  // A name can be taken once in a scope; giving it to a second element throws.
  EXPECT_THROW(scope->register_name("Title", *page), InvalidOperationError);
}

}  // namespace
}  // namespace platform::ui
