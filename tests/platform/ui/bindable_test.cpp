/*
 * Checks the property store behind the UI elements: defaults, change notices, laid-out bounds,
 * attached properties, refused values and access by name through run-time type information. A
 * typical test sets values on a view, then compares what the view reports with the names its hook
 * recorded or with the entries of the private store. Both lists keep their order, so the expected
 * results depend on the sequence of the calls before them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/binding/binding.h"
#include "platform/ui/elements/visual_element.h"
#include "platform/ui/layouts/grid.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui {
namespace {

// A view that records the property-changed hook, as subclasses that react to their own settings do.
class HookedView : public View {
  // Goes with the registration at the end, which gives the class its run-time name, base and
  // constructor.
  PLATFORM_RTTI_OBJECT(HookedView)
 public:
  std::vector<std::string> changed_names;

 protected:
  void on_property_changed(const std::string& name) override {
    // The base goes first so that its own reaction to the change is kept.
    View::on_property_changed(name);
    changed_names.push_back(name);
  }
};

// Global, so it keeps entries from earlier changes; a test clears it before comparing.
std::vector<std::string> callback_log;

// Made once, during static initialisation. The callback receives both values as run-time values
// holding strings, and the default "none" appears as the old value of the first change.
const std::shared_ptr<BindableProperty> kTagProperty =
    BindableProperty::create_attached<std::string, HookedView>(
        "Tag", std::string("none"),
        BindablePropertyOptions().with_changed(
            [](BindableObject&, const rtti::Value& old_value, const rtti::Value& now) {
              callback_log.push_back(old_value.as<std::string>() + "->" + now.as<std::string>());
            }));

// Returns a borrowed pointer that the type's own list goes on owning, or null when no field has
// the name. Calls that use the result directly rely on the name being there.
const rtti::FieldInfo* declared_field(const rtti::Type& type, std::string_view name) {
  for (const auto& field : type.declared_fields()) {
    if (field->name == name) {
      return field.get();
    }
  }
  return nullptr;
}

TEST(BindableTest, ValuesFallBackToTheDefaultAndNotifyOnlyOnChange) {
  auto view = std::make_shared<HookedView>();
  EXPECT_EQ(view->width_request(), -1.0);
  EXPECT_FALSE(view->is_set(*VisualElement::WidthRequestProperty));
  view->set_width_request(20);
  view->set_width_request(20);
  EXPECT_EQ(view->changed_names, std::vector<std::string>{"WidthRequest"});
  view->clear_value(VisualElement::WidthRequestProperty);
  EXPECT_EQ(view->width_request(), -1.0);
  EXPECT_FALSE(view->is_set(*VisualElement::WidthRequestProperty));
  // Clearing takes the value from 20 back to -1, which is a change too and gives the second
  // notice.
  EXPECT_EQ(view->changed_names.size(), 2u);
}

// The bounds a layout gives are values of the store like any other: read, notified once per change, seen
// by run-time readers of the store after the values set before them, taken over by a binding, cleared.
TEST(BindableTest, LaidOutBoundsAreStoredValues) {
  auto view = std::make_shared<HookedView>();
  view->set_width_request(5);
  view->layout({1, 2, 30, 40});
  view->layout({1, 2, 30, 40});
  view->layout({1, 2, 35, 40});
  EXPECT_EQ(view->bounds(), (Rect{1, 2, 35, 40}));
  // The first layout changes all four bounds, the repeated one none, and the third only the width,
  // from 30 to 35, so Width is the one name that comes twice.
  EXPECT_EQ(view->changed_names,
            (std::vector<std::string>{"WidthRequest", "X", "Y", "Width", "Height", "Width"}));
  EXPECT_TRUE(view->is_set(*VisualElement::HeightProperty));
  EXPECT_EQ(view->local_value(*VisualElement::HeightProperty)->as<double>(), 40.0);
  EXPECT_EQ(view->get_value(*VisualElement::YProperty).as<double>(), 2.0);
  // Listed in the order in which each was first set; setting Width again did not move it.
  EXPECT_EQ(view->set_properties(),
            (std::vector<BindablePropertyPtr>{VisualElement::WidthRequestProperty, VisualElement::XProperty,
                                              VisualElement::YProperty, VisualElement::WidthProperty,
                                              VisualElement::HeightProperty}));
  // Reads the private field the way a run-time reader does: the entries arrive as plain objects
  // whose fields must be looked up through their run-time type.
  auto entries = declared_field(rtti::type_of<BindableObject>(), "properties_")
                     ->get(view)
                     .as<std::vector<std::shared_ptr<rtti::Object>>>();
  ASSERT_EQ(entries.size(), 5u);
  // Entry 3 is Width, after WidthRequest, X and Y, and holds the 35 of the latest layout.
  const rtti::Type& context_type = entries[3]->runtime_type();
  EXPECT_EQ(declared_field(context_type, "Property")->get(entries[3]).as<BindablePropertyPtr>(),
            VisualElement::WidthProperty);
  EXPECT_EQ(declared_field(context_type, "Value")->get(entries[3]).as<double>(), 35.0);

  // A binding's entry takes the value over; later layouts still set it and the binding stays.
  view->set_binding(VisualElement::WidthProperty, Binding::create("Size"));
  EXPECT_EQ(view->width(), 35.0);
  view->layout({0, 0, 50, 60});
  EXPECT_EQ(view->width(), 50.0);
  EXPECT_NE(view->get_binding(*VisualElement::WidthProperty), nullptr);
  // Still five: the binding took over Width's entry and did not add another.
  EXPECT_EQ(view->set_properties().size(), 5u);

  view->clear_value(VisualElement::HeightProperty);
  EXPECT_EQ(view->height(), -1.0);
  EXPECT_FALSE(view->is_set(*VisualElement::HeightProperty));
  EXPECT_EQ(view->changed_names.back(), "Height");
}

TEST(BindableTest, AttachedPropertiesRunTheirChangeCallbackOncePerChange) {
  callback_log.clear();
  auto label = std::make_shared<Label>();
  // The property was declared for HookedView, yet a Label can carry it, because it is attached.
  label->set_value(kTagProperty, std::string("a"));
  label->set_value(kTagProperty, std::string("a"));
  label->set_value(kTagProperty, std::string("b"));
  EXPECT_EQ(callback_log, (std::vector<std::string>{"none->a", "a->b"}));
  Grid::set_row(*label, 2);
  EXPECT_EQ(Grid::row(*label), 2);
  EXPECT_THROW(Grid::set_row_span(*label, 0), std::invalid_argument);
}

TEST(BindableTest, WrongValuesAreRefusedClearly) {
  auto label = std::make_shared<Label>();
  // Each line is refused for its own reason: a number for a colour, an empty value for a size, a
  // bound that only layout may set, and an opacity out of range. The kind of exception tells a
  // wrong type from a forbidden operation and from a bad value.
  EXPECT_THROW(label->set_value(Label::TextColorProperty, 3.0), InvalidCastError);
  EXPECT_THROW(label->set_value(Label::FontSizeProperty, rtti::Value()), InvalidCastError);
  EXPECT_THROW(label->set_value(VisualElement::WidthProperty, 10.0), InvalidOperationError);
  EXPECT_THROW(label->set_value(VisualElement::OpacityProperty, 2.0), std::invalid_argument);
}

TEST(BindableTest, TheStoreIsReachableByNameAsTheLiveLinkReadsIt) {
  auto label = std::make_shared<Label>();
  label->set_text("hello");
  const rtti::Type& bindable = rtti::type_of<BindableObject>();
  const rtti::FieldInfo* store = declared_field(bindable, "properties_");
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->is_private());
  auto entries = store->get(label).as<std::vector<std::shared_ptr<rtti::Object>>>();
  ASSERT_EQ(entries.size(), 1u);
  const rtti::Type& context_type = entries[0]->runtime_type();
  EXPECT_EQ(context_type.full_name(), "Platform.Ui.BindablePropertyContext");
  auto property =
      declared_field(context_type, "Property")->get(entries[0]).as<std::shared_ptr<BindableProperty>>();
  EXPECT_EQ(property, Label::TextProperty);
  EXPECT_EQ(declared_field(context_type, "Value")->get(entries[0]).as<std::string>(), "hello");

  const rtti::MethodInfo* set_value_core = nullptr;
  for (const auto& method : bindable.declared_methods()) {
    if (method->name == "SetValueCore") {
      set_value_core = method.get();
    }
  }
  ASSERT_NE(set_value_core, nullptr);
  EXPECT_FALSE(set_value_core->is_public());
  ASSERT_EQ(set_value_core->parameter_types.size(), 4u);
  // Checks the types the way a caller by name depends on them: a property must fit the first
  // parameter and a string the second.
  EXPECT_TRUE(set_value_core->parameter_types[0]->is_assignable_from(rtti::type_of<BindableProperty>()));
  EXPECT_TRUE(set_value_core->parameter_types[1]->is_assignable_from(rtti::type_of<std::string>()));
  // The arguments go by position: property, value, then two flags. The effect is read back through
  // the ordinary getter, which shows that both ways reach the same store.
  set_value_core->invoke(label, {Label::TextProperty, std::string("by name"), false, false});
  EXPECT_EQ(label->text(), "by name");

  const rtti::FieldInfo* field = declared_field(rtti::type_of<Label>(), "TextProperty");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->is_static);
  // A static field belongs to no object, so an empty value is passed as the target.
  EXPECT_EQ(field->get(rtti::Value()).as<std::shared_ptr<BindableProperty>>(), Label::TextProperty);
  EXPECT_EQ(Label::TextProperty->declaring_type().full_name(), "Platform.Ui.Label");
}

}  // namespace
}  // namespace platform::ui

namespace platform::ui {
// Placed outside the unnamed namespace but in the same enclosing one, where HookedView can still
// be named without qualification.
PLATFORM_RTTI_REGISTER(HookedView, "Tests.Ui.HookedView", "Tests.Ui") {
  type.base<View>().constructor();
}
}  // namespace platform::ui
