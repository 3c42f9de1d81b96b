// Merged resource dictionaries: look-ups give what searching every merged dictionary in order would
// give, at a cost that does not grow with the merges around them; merges are bounded in depth and never
// circular; and the costs of styles shared by many elements are paid once.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/elements/style.h"
#include "platform/ui/layouts/stack_layout.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/views/text_views.h"

namespace platform::ui {
namespace {

using Dictionary = std::shared_ptr<ResourceDictionary>;

// What a look-up gives when it searches the own entries, then the merged instance, then every merged
// dictionary from the last to the first, each the same way, as often as it is met.
std::optional<std::string> searched_everywhere(const ResourceDictionary& dictionary, const std::string& key) {
  if (dictionary.contains_key(key)) {
    return dictionary.at(key).as<std::string>();
  }
  if (const auto& instance = dictionary.merged_instance()) {
    if (auto found = searched_everywhere(*instance, key)) {
      return found;
    }
  }
  const auto merged = dictionary.merged_dictionaries()->to_vector();
  for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
    if (*it) {
      if (auto found = searched_everywhere(**it, key)) {
        return found;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> looked_up(const ResourceDictionary& dictionary, const std::string& key) {
  auto found = dictionary.try_get_value(key);
  return found ? std::optional<std::string>(found->as<std::string>()) : std::nullopt;
}

// d(0) holds one entry; d(i) merges d(i-1) twice.
std::vector<Dictionary> merged_twice_chain(int depth) {
  std::vector<Dictionary> chain{std::make_shared<ResourceDictionary>()};
  chain.front()->add("Bottom", std::string("d0"));
  for (int i = 1; i <= depth; ++i) {
    auto next = std::make_shared<ResourceDictionary>();
    next->merged_dictionaries()->add(chain.back());
    next->merged_dictionaries()->add(chain.back());
    chain.push_back(next);
  }
  return chain;
}

TEST(MergedResourcesTest, ALookUpSearchesADictionaryMergedManyWaysOnce) {
  constexpr int kDepth = 24;
  const auto chain = merged_twice_chain(kDepth);
  const ResourceDictionary& top = *chain.back();
  EXPECT_EQ(top.merged_depth(), kDepth);
  for (const char* key : {"Bottom", "Missing"}) {
    const std::uint64_t before = top.searched_dictionaries();
    EXPECT_EQ(looked_up(top, key), searched_everywhere(*chain[1], key)) << key;
    // Searched every way, the dictionaries of the chain would be searched 2^kDepth times.
    EXPECT_LE(top.searched_dictionaries() - before, kDepth + 1U) << key;
  }
}

TEST(MergedResourcesTest, ALookUpCostsTheSameHoweverManyDictionariesAreMerged) {
  auto dictionary = std::make_shared<ResourceDictionary>();
  int raised = 0;
  ScopedSubscription<EventArgs> watch(dictionary->values_changed,
                                      [&](rtti::Object&, const EventArgs&) { ++raised; });
  constexpr int kMerged = 3000;
  std::vector<Dictionary> merged;
  for (int i = 0; i < kMerged; ++i) {
    merged.push_back(std::make_shared<ResourceDictionary>());
    if (i % 2 == 0) {
      const std::string number = std::to_string(i);
      merged.back()->add(std::string("k").append(number), std::string("m").append(number));
    }
    dictionary->merged_dictionaries()->add(merged.back());
  }
  EXPECT_EQ(raised, kMerged);  // once for each merged dictionary added
  auto cost = [&](const std::string& key) {
    const std::uint64_t before = dictionary->searched_dictionaries();
    dictionary->try_get_value(key);
    return dictionary->searched_dictionaries() - before;
  };
  EXPECT_EQ(cost("Label"), 1U);  // the dictionary's own entries, and the index
  EXPECT_EQ(cost("k0"), 2U);     // and the holder
  EXPECT_EQ(looked_up(*dictionary, "k2998"), "m2998");
  EXPECT_EQ(looked_up(*dictionary, "k0"), "m0");

  // A merged dictionary that gains an entry is found at once.
  merged[5]->add("late", std::string("late"));
  EXPECT_EQ(looked_up(*dictionary, "late"), "late");
  EXPECT_EQ(raised, kMerged + 1);

  // Dictionaries that merge others with entries are searched in turn, those ranked below the holder
  // of the key not at all.
  for (int i = 0; i < 10; ++i) {
    auto merging = std::make_shared<ResourceDictionary>();
    merging->merged_dictionaries()->add(merged[static_cast<std::size_t>(i)]);
    dictionary->merged_dictionaries()->add(merging);
  }
  dictionary->merged_dictionaries()->add(merged[100]);
  EXPECT_EQ(cost("Label"), 7U);  // the six that merge a dictionary with entries (0, 2, 4, 5, 6, 8)
  EXPECT_EQ(cost("k100"), 2U);
  EXPECT_EQ(looked_up(*dictionary, "late"), "late");
}

TEST(MergedResourcesTest, AChangeIsHeardOnceHoweverManyWaysItIsMerged) {
  auto bottom = std::make_shared<ResourceDictionary>();
  auto left = std::make_shared<ResourceDictionary>();
  auto right = std::make_shared<ResourceDictionary>();
  auto top = std::make_shared<ResourceDictionary>();
  left->merged_dictionaries()->add(bottom);
  right->merged_dictionaries()->add(bottom);
  right->merged_dictionaries()->add(bottom);
  top->merged_dictionaries()->add(left);
  top->merged_dictionaries()->add(right);
  int raised = 0;
  ScopedSubscription<EventArgs> watch(top->values_changed,
                                      [&](rtti::Object&, const EventArgs&) { ++raised; });
  bottom->add("Accent", std::string("red"));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(looked_up(*top, "Accent"), "red");
  right->merged_dictionaries()->clear();
  left->merged_dictionaries()->remove(bottom);
  EXPECT_EQ(raised, 3);
  bottom->add("Other", std::string("other"));
  EXPECT_EQ(raised, 3);  // no longer merged into top
  EXPECT_FALSE(top->try_get_value("Accent"));
}

TEST(MergedResourcesTest, MergesAreBoundedInDepthAndNeverCircular) {
  auto chain = merged_twice_chain(ResourceDictionary::kMostMergedDepth);
  const Dictionary& top = chain.back();
  auto above = std::make_shared<ResourceDictionary>();
  EXPECT_THROW(above->merged_dictionaries()->add(top), InvalidOperationError);
  EXPECT_EQ(above->merged_dictionaries()->count(), 0);
  // Deepening the chain from below is refused as well: the top would head one link too many.
  auto extra = std::make_shared<ResourceDictionary>();
  extra->merged_dictionaries()->add(std::make_shared<ResourceDictionary>());
  EXPECT_THROW(chain[0]->merged_dictionaries()->add(extra), InvalidOperationError);
  EXPECT_EQ(chain[0]->merged_dictionaries()->count(), 0);
  EXPECT_THROW(chain[1]->merged_dictionaries()->set_value_at(0, rtti::Value(extra)), InvalidOperationError);
  EXPECT_EQ(chain[1]->merged_dictionaries()->at(0), chain[0]);
  EXPECT_EQ(top->merged_depth(), ResourceDictionary::kMostMergedDepth);

  // Itself, directly or through others.
  EXPECT_THROW(top->merged_dictionaries()->add(top), InvalidOperationError);
  EXPECT_THROW(chain[0]->merged_dictionaries()->add(chain[5]), InvalidOperationError);
  EXPECT_EQ(looked_up(*top, "Bottom"), "d0");
  // Taken apart, the chain takes merges again.
  chain[10]->merged_dictionaries()->clear();
  EXPECT_EQ(top->merged_depth(), ResourceDictionary::kMostMergedDepth - 10);
  above->merged_dictionaries()->add(top);
  EXPECT_EQ(above->merged_depth(), ResourceDictionary::kMostMergedDepth - 9);
}

// Random changes to a few dictionaries merged into one another (inserts anywhere, replacements, removals,
// clears, entries that come and go), each look-up checked against searching everything in order.
TEST(MergedResourcesTest, LookUpsFollowTheMergeOrderThroughAnyChange) {
  std::mt19937 random(20261218);
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  const std::vector<std::string> keys{"a", "b", "c", "d"};
  std::vector<Dictionary> pool;
  for (int i = 0; i < 7; ++i) {
    pool.push_back(std::make_shared<ResourceDictionary>());
  }
  int refused = 0;
  for (int step = 0; step < 4000; ++step) {
    ResourceDictionary& target = *pool[static_cast<std::size_t>(pick(7))];
    auto& merged = *target.merged_dictionaries();
    const std::string& key = keys[static_cast<std::size_t>(pick(4))];
    const Dictionary& other = pool[static_cast<std::size_t>(pick(7))];
    try {
      switch (pick(8)) {
        case 0:
        case 1:
          target.set(key, "v" + std::to_string(step));
          break;
        case 2:
          target.remove(key);
          break;
        case 3:
          merged.add(other);
          break;
        case 4:
          merged.insert(pick(merged.count() + 1), other);
          break;
        case 5:
          if (merged.count() > 0) {
            merged.remove_at(pick(merged.count()));
          }
          break;
        case 6:
          if (merged.count() > 0) {
            merged.set_value_at(pick(merged.count()), rtti::Value(other));
          }
          break;
        default:
          if (pick(4) == 0) {
            pick(2) == 0 ? target.clear() : merged.clear();
          }
      }
    } catch (const InvalidOperationError&) {
      ++refused;  // a circle: refused, and nothing changed
    }
    for (const auto& dictionary : pool) {
      for (const auto& wanted : keys) {
        ASSERT_EQ(looked_up(*dictionary, wanted), searched_everywhere(*dictionary, wanted))
            << "step " << step << ", key " << wanted;
      }
    }
  }
  EXPECT_GT(refused, 0);
}

TEST(MergedResourcesTest, AStyleWorksOutItsSettersOnceForAllItsElements) {
  auto app = std::make_shared<Application>();
  auto base = std::make_shared<Style>(rtti::type_of<Label>());
  base->add_setter(Label::TextColorProperty, Color::Red);
  auto style = std::make_shared<Style>(rtti::type_of<Label>());
  style->set_based_on(base);
  constexpr int kSetters = 500;
  for (int i = 0; i < kSetters; ++i) {
    style->add_setter(Label::FontSizeProperty, 10.0 + i);
  }
  auto stack = std::make_shared<StackLayout>();
  stack->resources()->add(style);
  for (int i = 0; i < 200; ++i) {
    stack->children().add(std::make_shared<Label>());
  }
  EXPECT_EQ(style->effective_setter_builds(), 1U);
  EXPECT_EQ(base->effective_setter_builds(), 1U);
  EXPECT_EQ(style->effective_setters().size(), 2U);
  auto first = std::static_pointer_cast<Label>(stack->children().at(0));
  EXPECT_EQ(first->font_size(), 10.0 + kSetters - 1);
  EXPECT_EQ(first->text_color(), Color::Red);

  // A change of a setter, of the setters or of the based-on style is seen by the next element.
  const auto builds = style->effective_setter_builds();
  std::static_pointer_cast<Setter>(style->setters().to_vector().back())->set_value(8.0);
  auto second = std::make_shared<Label>();
  stack->children().add(second);
  EXPECT_EQ(second->font_size(), 8.0);
  base->add_setter(Label::TextColorProperty, Color::Blue);
  auto third = std::make_shared<Label>();
  stack->children().add(third);
  EXPECT_EQ(third->text_color(), Color::Blue);
  style->setters().remove_at(0);
  EXPECT_EQ(style->effective_setters().size(), 2U);
  EXPECT_EQ(style->effective_setter_builds(), builds + 3);
}

}  // namespace
}  // namespace platform::ui
