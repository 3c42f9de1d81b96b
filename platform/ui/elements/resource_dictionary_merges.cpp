// The merges of resource dictionaries: the merged instance and the collection of merged dictionaries, the
// index of the keys the merged dictionaries hold, the bound on nesting, and how changes travel to the
// dictionaries that merge a changed one.

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/resource_dictionary.h"

namespace platform::ui {
namespace {

// The collection of merged dictionaries; its owner checks each dictionary before it goes in.
class MergedDictionaryCollection final : public ObservableCollection<ResourceDictionary> {
 public:
  using Check = std::function<void(const rtti::Value&)>;
  void set_check(Check check) { check_ = std::move(check); }

 private:
  // An empty check lets everything in, which is the state the collection is left in once its owner
  // is destroyed.
  void check_insert(const rtti::Value& item) const override {
    if (check_) {
      check_(item);
    }
  }
  Check check_;
};

// Keeps the ranks ascending, as erase_rank and the look-up's use of the last one need: 3 put into
// 1, 4 gives 1, 3, 4, while 5 is simply appended.
void insert_rank(std::vector<std::uint64_t>& ranks, std::uint64_t rank) {
  // Dictionaries are mostly merged after their entries are in: the new rank is the highest.
  if (ranks.empty() || ranks.back() < rank) {
    ranks.push_back(rank);
  } else {
    ranks.insert(std::lower_bound(ranks.begin(), ranks.end(), rank), rank);
  }
}

// A rank that is not in the list is ignored.
void erase_rank(std::vector<std::uint64_t>& ranks, std::uint64_t rank) {
  auto at = std::lower_bound(ranks.begin(), ranks.end(), rank);
  if (at != ranks.end() && *at == rank) {
    ranks.erase(at);
  }
}

}  // namespace

ResourceDictionary::ResourceDictionary() {
  auto collection = std::make_shared<MergedDictionaryCollection>();
  // Both handlers capture a raw this, so the destructor has to cut them off from a collection that
  // others may still share.
  collection->set_check([this](const rtti::Value& item) { check_merge(item); });
  merged_dictionaries_ = collection;
  merged_collection_watch_ = ScopedSubscription<NotifyCollectionChangedEventArgs>(
      merged_dictionaries_->collection_changed,
      [this](rtti::Object&, const NotifyCollectionChangedEventArgs& args) {
        merged_collection_changed(args);
      });
}

ResourceDictionary::~ResourceDictionary() {
  // The collection may outlive this dictionary: it checks nothing more, and its dictionaries forget
  // this one.
  static_cast<MergedDictionaryCollection&>(*merged_dictionaries_).set_check({});
  merged_collection_watch_.reset();
  detach_all();
}

// A merged instance counts as holding entries even when it is empty. Mergers therefore keep this
// dictionary in merging_ and search it, without having to follow what the instance contains.
ResourceDictionary::Holding ResourceDictionary::holding() const {
  const bool merged = places_with_entries_ > 0 || merged_instance_ != nullptr;
  return Holding{!entries_.empty() || merged, merged};
}

void ResourceDictionary::check_merge(const rtti::Value& item) const {
  auto* merged = rtti::object_cast<ResourceDictionary>(item.object().get());
  if (merged == nullptr) {
    return;
  }
  // The longest chain of mergers above this dictionary, and whether the new one is among them.
  std::unordered_map<const ResourceDictionary*, int> above;
  // Walks up through mergers_ and stores each height in above, so a dictionary reached by several
  // ways is computed once. Afterwards above holds this dictionary and all its direct and indirect
  // mergers.
  std::function<int(const ResourceDictionary&)> height = [&](const ResourceDictionary& d) {
    if (auto known = above.find(&d); known != above.end()) {
      return known->second;
    }
    int most = 0;
    for (const auto& [merger, places] : d.mergers_) {
      most = std::max(most, height(*merger) + 1);
    }
    above.emplace(&d, most);
    return most;
  };
  // Must run before the test below, because height fills above. With 20 links over this dictionary
  // and 11 under the new one, 20 + 1 + 11 = 32 still passes; one more link fails.
  const int links = height(*this) + 1 + merged->depth_;
  if (merged == this || above.contains(merged)) {
    throw InvalidOperationError("a resource dictionary cannot be merged into itself");
  }
  if (links > kMostMergedDepth) {
    throw InvalidOperationError("resource dictionaries can be merged " + std::to_string(kMostMergedDepth) +
                                " deep at most");
  }
}

void ResourceDictionary::merged_collection_changed(const NotifyCollectionChangedEventArgs& args) {
  const auto& items = merged_dictionaries_->items();
  // Appending to three items reports index 3, and 3 + 1 equals the new size 4. An insert at index
  // 0 fails this test and takes the rebuild, since the ranks after it must shift.
  const bool appended = args.action() == NotifyCollectionChangedAction::Add && args.new_items().size() == 1 &&
                        static_cast<std::size_t>(args.new_starting_index()) + 1 == items.size();
  if (appended) {
    // The common change, and the only one markup makes: the new dictionary ranks above the others.
    const Holding before = holding();
    // The rank advances even when the item yields no dictionary. Gaps do no harm, because only the
    // order of ranks counts.
    ++next_rank_;
    if (auto merged = items.back().as<std::shared_ptr<ResourceDictionary>>()) {
      attach(*merged, next_rank_);
    }
    holding_changed(before);
  } else {
    rebuild_merges();
  }
  changed();
}

// Enters one place of a merged dictionary into all the indexes. A dictionary merged at two places
// gets two ranks and a count of 2 in its mergers_. The caller compares holdings before and after,
// as this method does not tell the mergers of this dictionary about them.
void ResourceDictionary::attach(ResourceDictionary& merged, Rank rank) {
  merged_.emplace(rank, &merged);
  ranks_[&merged].push_back(rank);
  ++merged.mergers_[this];
  for (const auto& entry : merged.entries_) {
    insert_rank(merged_keys_[entry.first], rank);
  }
  const Holding held = merged.holding();
  if (held.entries) {
    ++places_with_entries_;
  }
  if (held.merged) {
    merging_.emplace(rank, &merged);
  }
  // Attaching can only lengthen the longest chain; shortening is left to rebuild_merges.
  if (merged.depth_ + 1 > depth_) {
    update_depth();
  }
}

// Gives back one count per place, so a dictionary merged twice forgets this one only at the
// second. depth_ and next_rank_ stay as they are; rebuild_merges resets them.
void ResourceDictionary::detach_all() {
  for (const auto& [rank, merged] : merged_) {
    if (auto at = merged->mergers_.find(this); at != merged->mergers_.end() && --at->second == 0) {
      merged->mergers_.erase(at);
    }
  }
  merged_.clear();
  ranks_.clear();
  merged_keys_.clear();
  merging_.clear();
  places_with_entries_ = 0;
}

void ResourceDictionary::rebuild_merges() {
  // Taken before detaching, so mergers hear only of the net difference and not of the moment when
  // nothing is attached.
  const Holding before = holding();
  detach_all();
  next_rank_ = 0;
  for (const auto& item : merged_dictionaries_->items()) {
    ++next_rank_;
    if (auto merged = item.as<std::shared_ptr<ResourceDictionary>>()) {
      attach(*merged, next_rank_);
    }
  }
  update_depth();
  holding_changed(before);
}

// Recomputes from the direct merges, where depths 0 and 2 give 3, and climbs to the mergers only
// if the result changed. Since merges form no cycle, the climb ends.
void ResourceDictionary::update_depth() {
  int depth = 0;
  for (const auto& [rank, merged] : merged_) {
    depth = std::max(depth, merged->depth_ + 1);
  }
  if (depth == depth_) {
    return;
  }
  depth_ = depth;
  for (const auto& [merger, places] : mergers_) {
    merger->update_depth();
  }
}

// Tells direct mergers only: merged_keys_ covers the own entries of directly merged dictionaries,
// and mergers further up reach the key by searching through merging_.
void ResourceDictionary::own_key_added(const std::string& key) {
  for (const auto& [merger, places] : mergers_) {
    merger->merged_key_added(*this, key);
  }
}

void ResourceDictionary::own_key_removed(const std::string& key) {
  for (const auto& [merger, places] : mergers_) {
    merger->merged_key_removed(*this, key);
  }
}

void ResourceDictionary::merged_key_added(const ResourceDictionary& merged, const std::string& key) {
  auto& ranks = merged_keys_[key];
  // The at call relies on attach and detach_all changing ranks_ and the other side's mergers_
  // together.
  for (Rank rank : ranks_.at(&merged)) {
    insert_rank(ranks, rank);
  }
}

void ResourceDictionary::merged_key_removed(const ResourceDictionary& merged, const std::string& key) {
  auto at = merged_keys_.find(key);
  if (at == merged_keys_.end()) {
    return;
  }
  for (Rank rank : ranks_.at(&merged)) {
    erase_rank(at->second, rank);
  }
  // Dropping the empty list keeps keys that no merged dictionary holds from piling up in the
  // index.
  if (at->second.empty()) {
    merged_keys_.erase(at);
  }
}

// Applies the change at every place of the merged dictionary: at ranks 2 and 5, gaining a first
// entry raises places_with_entries_ by 2. The own holding is taken first, so that a resulting
// change is passed further up.
void ResourceDictionary::merged_holding_changed(const ResourceDictionary& merged, const Holding& before,
                                                const Holding& now) {
  const Holding mine = holding();
  for (Rank rank : ranks_.at(&merged)) {
    if (before.entries != now.entries) {
      places_with_entries_ = now.entries ? places_with_entries_ + 1 : places_with_entries_ - 1;
    }
    if (now.merged) {
      // Does nothing when the rank is already there, so it need not compare with the earlier
      // state.
      merging_.emplace(rank, &merged);
    } else {
      merging_.erase(rank);
    }
  }
  holding_changed(mine);
}

// The climb stops where nothing differs: a second entry in a dictionary without merges leaves its
// holding unchanged, and no merger is told.
void ResourceDictionary::holding_changed(const Holding& before) {
  const Holding now = holding();
  if (now == before) {
    return;
  }
  for (const auto& [merger, places] : mergers_) {
    merger->merged_holding_changed(*this, before, now);
  }
}

// Call this after the indexes are updated, since handlers may look up resources at once. If A is
// merged into B and C, and both into D, then told makes D raise its event once.
void ResourceDictionary::changed() {
  values_changed.raise(*this, EventArgs());
  if (mergers_.empty()) {
    return;
  }
  // Each dictionary that merges this one, however indirectly, hears of the change once.
  std::unordered_set<ResourceDictionary*> told;
  // Mergers are copied here before any of their events is raised, so no handler runs while a
  // mergers_ map is being iterated.
  std::vector<ResourceDictionary*> waiting;
  for (const auto& [merger, places] : mergers_) {
    waiting.push_back(merger);
  }
  while (!waiting.empty()) {
    ResourceDictionary* next = waiting.back();
    waiting.pop_back();
    if (!told.insert(next).second) {
      continue;
    }
    // Raised directly, because calling changed() here would start another walk with its own told
    // set and repeat events.
    next->values_changed.raise(*next, EventArgs());
    for (const auto& [merger, places] : next->mergers_) {
      waiting.push_back(merger);
    }
  }
}

void ResourceDictionary::set_merged_with(const rtti::Type* type) {
  // Made before any member changes, so a rejected type or a throwing constructor leaves the old
  // instance in place.
  std::shared_ptr<ResourceDictionary> instance;
  if (type != nullptr) {
    if (!rtti::type_of<ResourceDictionary>().is_assignable_from(*type) ||
        type->parameterless_constructor() == nullptr) {
      throw InvalidOperationError("'" + type->full_name() +
                                  "' is not a resource dictionary with a parameterless constructor");
    }
    instance = type->create_instance().as<std::shared_ptr<ResourceDictionary>>();
  }
  const Holding before = holding();
  merged_with_ = type;
  merged_instance_ = std::move(instance);
  merged_instance_watch_.reset();
  if (merged_instance_) {
    // The instance does not list this dictionary in its mergers_, so its changes arrive through
    // this subscription and changed() carries them further up.
    merged_instance_watch_ = ScopedSubscription<EventArgs>(
        merged_instance_->values_changed, [this](rtti::Object&, const EventArgs&) { changed(); });
  }
  holding_changed(before);
  changed();
}

}  // namespace platform::ui
