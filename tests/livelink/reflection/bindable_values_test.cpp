/*
 * Checks how the set values of a bindable object are listed, found and written through
 * ReflectionExtensions, with the fake toolkit's Label as the target. The tests fill the label's
 * store directly, call an extension with a property or its name, and then look at the store or at
 * the recorded set_calls. Members are reached by their registered names, so the results depend on
 * the registrations in fake_toolkit.cpp too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "livelink/reflection/reflection_extensions.h"
#include "tests/livelink/reflection/fake_toolkit.h"

namespace varrowick::livelink {
namespace {

using platform::rtti::Value;

// Takes one full walk per call, which lets a test walk the same sequence again after changing the
// store.
std::vector<std::string> names(const LazySequence<Value>& properties) {
  std::vector<std::string> names;
  for (const Value& property : properties) {
    names.push_back(property.as<fake::BindablePropertyPtr>()->name);
  }
  return names;
}

TEST(BindableValuesTest, SetPropertiesComeFromBothEntryKindsAndAreReadAfreshEachWalk) {
  auto label = std::make_shared<fake::Label>();
  label->store(fake::Label::TextProperty, std::string("hello"));
  label->properties.emplace_back();                                           // an empty entry
  label->properties.emplace_back(std::make_shared<fake::PropertyContext>());  // a context without property
  label->store_as_key_value(fake::Label::ColourProperty, std::string("red"));

  // The store is a private field of the base class; it is read when the sequence is walked.
  auto properties = ReflectionExtensions::GetSetBindableProperties(label);
  // Four entries were stored, but the empty one and the context without a property yield nothing,
  // which leaves two names in store order.
  EXPECT_THAT(names(properties), ::testing::ElementsAre("Text", "Colour"));
  label->properties.clear();
  EXPECT_TRUE(names(properties).empty());

  // BindableProperty registers no field "properties_". Making the sequence must still succeed, as
  // it stands outside the try; the error comes with begin().
  auto storeless =
      ReflectionExtensions::GetSetBindableProperties(std::make_shared<fake::BindableProperty>("x"));
  try {
    storeless.begin();
    FAIL() << "expected a missing-field error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Field 'properties_' not found");
  }
}

TEST(BindableValuesTest, ValuesAreSetThroughTheNonPublicSetValueMethodByPropertyOrName) {
  auto label = std::make_shared<fake::Label>();
  label->store_as_key_value(fake::Label::ColourProperty, std::string("red"));

  EXPECT_EQ(ReflectionExtensions::FindSetBindableProperty(label, "Colour").object(),
            fake::Label::ColourProperty);
  // Label declares TextProperty, but this label holds no entry for it, so the lookup among set
  // values gives null.
  EXPECT_TRUE(ReflectionExtensions::FindSetBindableProperty(label, "Text").is_null());

  ReflectionExtensions::SetBindableValue(label, fake::Label::TextProperty, std::string("hello"));
  ASSERT_EQ(label->set_calls.size(), 1u);
  EXPECT_EQ(label->set_calls[0].property, "Text");
  EXPECT_FALSE(label->set_calls[0].first_flag);
  EXPECT_FALSE(label->set_calls[0].second_flag);
  // There was no Text entry before the call, so SetValueCore has appended one.
  EXPECT_EQ(label->stored(fake::Label::TextProperty), Value(std::string("hello")));

  ReflectionExtensions::SetBindableValueByName(label, "Colour", std::string("blue"));
  EXPECT_EQ(label->stored(fake::Label::ColourProperty), Value(std::string("blue")));
  // A property without a stored value is left alone.
  auto fresh = std::make_shared<fake::Label>();
  ReflectionExtensions::SetBindableValueByName(fresh, "Text", std::string("ignored"));
  EXPECT_TRUE(fresh->set_calls.empty());
  EXPECT_TRUE(fresh->stored(fake::Label::TextProperty).is_null());

  // ResourceDictionary registers no SetValueCore, so there is nothing to call.
  EXPECT_THROW(ReflectionExtensions::SetBindableValue(std::make_shared<fake::ResourceDictionary>(),
                                                      fake::Label::TextProperty, Value()),
               std::runtime_error);
}

}  // namespace
}  // namespace varrowick::livelink
