/*
 * Tests how merged dictionaries are found and reloaded through ReflectionBridge, and through
 * MergedDictionaryBridge objects made for other type names. A dictionary offers either its single
 * merged instance or its collection, and the tests fill one or both to see which is used.
 * Reloading is checked by object identity and runtime type, since the new dictionary has the type
 * of the old one but must be a different object.
 */
#include "livelink/reflection/reflection_bridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/livelink/reflection/fake_toolkit.h"

namespace varrowick::livelink {
namespace {

using platform::rtti::type_of;
using platform::rtti::Value;

// A value that cannot be enumerated gives an empty list, so a wrong result shows up as a failed
// element match.
std::vector<Value> Items(const Value& sequence) {
  return platform::rtti::items_of(sequence).value_or(std::vector<Value>{});
}

// The framework makes a new fixture for each test, so changes to these dictionaries do not carry
// over. All three are held by the base pointer type, while the last two have a derived runtime
// type, which is what reloading compares.
class ReflectionBridgeTest : public ::testing::Test {
 protected:
  fake::ResourceDictionaryPtr dictionary_ = std::make_shared<fake::ResourceDictionary>();
  fake::ResourceDictionaryPtr colours_ = std::make_shared<fake::ColoursDictionary>();
  fake::ResourceDictionaryPtr fonts_ = std::make_shared<fake::FontsDictionary>();
};

TEST_F(ReflectionBridgeTest, ResolvesTheDictionaryMembersByNameOnce) {
  ASSERT_NE(ReflectionBridge::MergedInstanceField(), nullptr);
  EXPECT_EQ(ReflectionBridge::MergedInstanceField()->name, "mergedInstance_");
  EXPECT_TRUE(ReflectionBridge::MergedInstanceField()->is_private());
  ASSERT_NE(ReflectionBridge::MergedDictionariesProperty(), nullptr);
  EXPECT_EQ(ReflectionBridge::MergedDictionariesProperty()->name, "MergedDictionaries");
  // Two calls give the same pointer, so callers may compare the member by address.
  EXPECT_EQ(ReflectionBridge::MergedInstanceField(), ReflectionBridge::MergedInstanceField());
}

TEST_F(ReflectionBridgeTest, GivesTheSingleMergedDictionaryAsAnArrayElseTheCollection) {
  // Starts with a leftover value to show that the call overwrites it.
  Value merged = std::string("stale");
  dictionary_->merged_dictionaries->Add(fonts_);
  ASSERT_TRUE(ReflectionBridge::TryGetMergedDictionaries(dictionary_, merged));
  EXPECT_EQ(merged.object(), dictionary_->merged_dictionaries);

  // The collection still holds fonts_, yet the single instance wins. It comes as an array of one
  // element, and the array's element type is ResourceDictionary although the element is a
  // ColoursDictionary.
  dictionary_->mergedInstance_ = colours_;
  ASSERT_TRUE(ReflectionBridge::TryGetMergedDictionaries(dictionary_, merged));
  EXPECT_EQ(merged.type(), &type_of<fake::ResourceDictionary>().array_type());
  EXPECT_THAT(Items(merged), ::testing::ElementsAre(Value(colours_)));

  // Null, an object of another type and a plain string are all refused, and the output is cleared
  // rather than left at "stale".
  for (const Value& not_a_dictionary :
       {Value(), Value(std::make_shared<fake::Label>()), Value(std::string("x"))}) {
    merged = std::string("stale");
    EXPECT_FALSE(ReflectionBridge::TryGetMergedDictionaries(not_a_dictionary, merged));
    EXPECT_TRUE(merged.is_null());
  }
  // The value is still a proper dictionary, but with neither an instance nor a collection there is
  // nothing to give.
  dictionary_->merged_dictionaries = nullptr;
  dictionary_->mergedInstance_ = nullptr;
  EXPECT_FALSE(ReflectionBridge::TryGetMergedDictionaries(dictionary_, merged));
}

// The label takes the path through the collection and the application the one through the single
// instance, so both kinds of source are covered with both kinds of owner.
TEST_F(ReflectionBridgeTest, ElementsAndTheApplicationGiveTheirOwnResourcesMergedDictionaries) {
  auto label = std::make_shared<fake::Label>();
  label->resources->merged_dictionaries->Add(colours_);
  auto application = std::make_shared<fake::Application>();
  application->resources->mergedInstance_ = fonts_;

  Value merged;
  ASSERT_TRUE(ReflectionBridge::TryGetElementMergedDictionaries(label, merged));
  EXPECT_THAT(Items(merged), ::testing::ElementsAre(Value(colours_)));
  ASSERT_TRUE(ReflectionBridge::TryGetElementMergedDictionaries(application, merged));
  EXPECT_THAT(Items(merged), ::testing::ElementsAre(Value(fonts_)));

  // A bindable object that is neither a visual element nor the application, and other values.
  for (const Value& other : {Value(std::make_shared<fake::BindableObject>()), Value(dictionary_), Value()}) {
    merged = std::string("stale");
    EXPECT_FALSE(ReflectionBridge::TryGetElementMergedDictionaries(other, merged));
    EXPECT_TRUE(merged.is_null());
  }
}

TEST_F(ReflectionBridgeTest, ReloadMakesTheSingleMergedDictionaryAnew) {
  // The type named by merged_with is the one reloaded, so the single instance is replaced. The
  // collection holds a dictionary of the same type and must stay untouched, as the last check
  // shows.
  dictionary_->merged_with = &type_of<fake::ColoursDictionary>();
  dictionary_->mergedInstance_ = colours_;
  dictionary_->merged_dictionaries->Add(colours_);

  ReflectionBridge::ReloadMergedDictionary(dictionary_, type_of<fake::ColoursDictionary>());
  ASSERT_NE(dictionary_->mergedInstance_, colours_);
  EXPECT_EQ(&dictionary_->mergedInstance_->runtime_type(), &type_of<fake::ColoursDictionary>());
  EXPECT_EQ(dictionary_->merged_dictionaries->items, std::vector<fake::ResourceDictionaryPtr>{colours_});
}

TEST_F(ReflectionBridgeTest, ReloadReplacesTheFirstMergedDictionaryOfExactlyThatTypeAtTheEnd) {
  auto more_colours = std::make_shared<fake::ColoursDictionary>();
  dictionary_->merged_dictionaries->items = {colours_, fonts_, more_colours};

  // From {colours_, fonts_, more_colours} the first match, colours_, is removed and a new
  // dictionary is added at the end, giving {fonts_, more_colours, new}. The later match
  // more_colours is kept.
  ReflectionBridge::ReloadMergedDictionary(dictionary_, type_of<fake::ColoursDictionary>());
  // This is a reference to the live vector, so the comparison after the next reloads needs the
  // separate copy taken in before.
  const auto& items = dictionary_->merged_dictionaries->items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0], fonts_);
  EXPECT_EQ(items[1], more_colours);
  EXPECT_NE(items[2], colours_);
  EXPECT_EQ(&items[2]->runtime_type(), &type_of<fake::ColoursDictionary>());

  // No merged dictionary of the type (a base type does not count): nothing changes.
  auto before = items;
  ReflectionBridge::ReloadMergedDictionary(dictionary_, type_of<fake::BrokenDictionary>());
  ReflectionBridge::ReloadMergedDictionary(dictionary_, type_of<fake::ResourceDictionary>());
  ReflectionBridge::ReloadMergedDictionary(Value(), type_of<fake::ColoursDictionary>());
  EXPECT_EQ(items, before);
}

TEST_F(ReflectionBridgeTest, ReloadKeepsTheOldDictionaryWhenTheNewOneCannotBeMade) {
  // Must be built before failing_ is set, or this line would throw itself.
  auto broken = std::make_shared<fake::BrokenDictionary>();
  dictionary_->merged_dictionaries->items = {broken, fonts_};
  fake::BrokenDictionary::failing_ = true;
  // The constructor's error arrives wrapped. The unchanged list checked below requires that the
  // new dictionary is made before the old one is removed.
  EXPECT_THROW(ReflectionBridge::ReloadMergedDictionary(dictionary_, type_of<fake::BrokenDictionary>()),
               platform::TargetInvocationError);
  // The flag is static and shared by all tests in the process, so it has to be put back.
  // EXPECT_THROW does not leave the test when it fails, so this line is still reached.
  fake::BrokenDictionary::failing_ = false;
  EXPECT_EQ(dictionary_->merged_dictionaries->items,
            (std::vector<fake::ResourceDictionaryPtr>{broken, fonts_}));
}

// Uses bridges of its own, because ReflectionBridge's static calls work with the regular
// dictionary type.
TEST(MergedDictionaryBridgeTest, ATypeWithoutTheMembersHasNoMergedDictionaries) {
  MergedDictionaryBridge bridge("Tests.FakeToolkit.BareDictionary",
                                "Platform.Ui.ObservableCollection<Platform.Ui.ResourceDictionary>");
  EXPECT_EQ(bridge.MergedInstanceField(), nullptr);
  EXPECT_EQ(bridge.MergedDictionariesProperty(), nullptr);
  Value bare = std::make_shared<fake::BareDictionary>();
  Value merged;
  EXPECT_FALSE(bridge.TryGetMergedDictionaries(bare, merged));
  // Nothing is checked afterwards: the point is that the call returns without throwing.
  bridge.ReloadMergedDictionary(bare, type_of<fake::BareDictionary>());

  // Neither name is registered. The bridge can still be made, finds no members and refuses even a
  // real ResourceDictionary.
  MergedDictionaryBridge unknown("Tests.FakeToolkit.NoSuchDictionary", "Tests.FakeToolkit.NoSuchCollection");
  EXPECT_EQ(unknown.MergedInstanceField(), nullptr);
  EXPECT_FALSE(unknown.TryGetMergedDictionaries(std::make_shared<fake::ResourceDictionary>(), merged));
}

}  // namespace
}  // namespace varrowick::livelink
