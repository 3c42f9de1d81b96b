#pragma once
// ResourceDictionary: keyed resources (colours, sizes, styles, ...) in the order they were added, with the
// dictionaries merged into it: a single merged dictionary made from a type (MergedWith) and a collection
// of merged dictionaries. A look-up tries the own entries, then the merged instance, then the merged
// dictionaries from the last added to the first, each the same way in turn.
//
// One dictionary may be merged into many, and more than once into one: a look-up searches it once, at
// the first place the order above meets it, which gives the answer searching it at every place would.
// Merges nest at most kMostMergedDepth deep, and a dictionary never merges itself, directly or through
// others. Each dictionary keeps an index of the keys its merged dictionaries hold, kept up to date as
// they change: a look-up costs a hash look-up in each dictionary on its way that merges dictionaries
// which themselves merge dictionaries with entries, whatever number of other dictionaries are merged.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/rtti/rtti.h"
#include "platform/ui/collections/observable_collection.h"
#include "platform/ui/core/event.h"

namespace platform::ui {

class Style;

class ResourceDictionary : public rtti::Object {
  PLATFORM_RTTI_OBJECT(ResourceDictionary)
 public:
  using Entry = std::pair<std::string, rtti::Value>;

  // The longest chain of dictionaries merged into one another, in links: far more than any theme needs.
  static constexpr int kMostMergedDepth = 32;

  ResourceDictionary();
  ~ResourceDictionary() override;
  ResourceDictionary(const ResourceDictionary&) = delete;
  ResourceDictionary& operator=(const ResourceDictionary&) = delete;

  // InvalidOperationError when the key is already there; std::invalid_argument for an empty key.
  void add(const std::string& key, rtti::Value value);
  // An implicit style: its key is the full name of its target type.
  void add(const std::shared_ptr<Style>& implicit_style);
  // Replaces the entry of the key, or adds it.
  void set(const std::string& key, rtti::Value value);
  bool remove(const std::string& key);
  void clear();
  bool contains_key(const std::string& key) const;
  // The number of own entries (merged dictionaries not counted).
  std::int32_t count() const { return static_cast<std::int32_t>(entries_.size()); }
  const std::vector<Entry>& entries() const { return entries_; }
  std::vector<std::string> keys() const;

  // Own entries first, then the merged dictionaries.
  std::optional<rtti::Value> try_get_value(const std::string& key) const;
  // KeyNotFoundError when no dictionary holds the key.
  rtti::Value at(const std::string& key) const;

  const rtti::Type* merged_with() const { return merged_with_; }
  // Makes a new instance of the type (a ResourceDictionary with a parameterless constructor;
  // InvalidOperationError otherwise) the merged instance; none clears it.
  void set_merged_with(const rtti::Type* type);
  const std::shared_ptr<ResourceDictionary>& merged_instance() const { return merged_instance_; }
  // Adding a dictionary that would merge this one into itself, or make merges nest deeper than
  // kMostMergedDepth, fails with InvalidOperationError and leaves the collection as it was.
  const std::shared_ptr<ObservableCollection<ResourceDictionary>>& merged_dictionaries() const {
    return merged_dictionaries_;
  }
  // The longest chain of merges below this dictionary, in links (0 when it merges none).
  int merged_depth() const { return depth_; }

  // How many dictionaries the look-ups that started at this dictionary have searched so far, itself
  // included each time: what its look-ups cost, for tests.
  std::uint64_t searched_dictionaries() const { return searched_; }

  // Raised when an entry of this dictionary or of a merged one changes; once for each change, however
  // many ways the change is merged into this dictionary.
  Event<EventArgs> values_changed;

 private:
  friend struct ResourceDictionaryAccess;
  // The place of a merged dictionary in the collection: later ones rank higher and are searched first.
  using Rank = std::uint64_t;
  // What mergers of a dictionary need to know of it.
  struct Holding {
    bool entries = false;  // it or a dictionary merged into it holds an entry
    bool merged = false;   // a dictionary merged into it holds an entry
    bool operator==(const Holding&) const = default;
  };

  std::vector<Entry>::iterator find(const std::string& key);
  void changed();
  Holding holding() const;

  // Look-up (resource_dictionary.cpp).
  struct Searched {
    std::uint64_t count = 0;
    // The dictionaries a look-up went into by way of a merge (made once one is).
    std::optional<std::unordered_set<const ResourceDictionary*>> entered;
    bool enter(const ResourceDictionary& dictionary);
  };
  const rtti::Value* find_value(const std::string& key, Searched& searched) const;
  const rtti::Value* find_merged(const std::string& key, Searched& searched) const;

  // The merges (resource_dictionary_merges.cpp).
  void check_merge(const rtti::Value& item) const;
  void merged_collection_changed(const NotifyCollectionChangedEventArgs& args);
  void attach(ResourceDictionary& merged, Rank rank);
  void detach_all();
  void rebuild_merges();
  void update_depth();
  void own_key_added(const std::string& key);
  void own_key_removed(const std::string& key);
  void merged_key_added(const ResourceDictionary& merged, const std::string& key);
  void merged_key_removed(const ResourceDictionary& merged, const std::string& key);
  void merged_holding_changed(const ResourceDictionary& merged, const Holding& before, const Holding& now);
  void holding_changed(const Holding& before);

  std::vector<Entry> entries_;
  // Where each key's entry is in entries_: markup may add many thousands of entries, and every look-up
  // of a resource or an implicit style asks each dictionary on the way.
  std::unordered_map<std::string, std::size_t> index_;
  const rtti::Type* merged_with_ = nullptr;
  std::shared_ptr<ResourceDictionary> merged_instance_;  // "mergedInstance_" at run time
  ScopedSubscription<EventArgs> merged_instance_watch_;
  std::shared_ptr<ObservableCollection<ResourceDictionary>> merged_dictionaries_;
  ScopedSubscription<NotifyCollectionChangedEventArgs> merged_collection_watch_;

  // The merged dictionaries of the collection by rank; the ranks of each (one per place it is at); for
  // each key, the ranks of the merged dictionaries whose own entries hold it, lowest first; the merged
  // dictionaries that merge dictionaries with entries themselves, by rank; and how many places hold a
  // dictionary with entries.
  std::map<Rank, ResourceDictionary*> merged_;
  std::unordered_map<const ResourceDictionary*, std::vector<Rank>> ranks_;
  std::unordered_map<std::string, std::vector<Rank>> merged_keys_;
  std::map<Rank, const ResourceDictionary*> merging_;
  std::size_t places_with_entries_ = 0;
  Rank next_rank_ = 0;
  // The dictionaries that merge this one, with how many places each has it at.
  std::unordered_map<ResourceDictionary*, int> mergers_;
  int depth_ = 0;
  mutable std::uint64_t searched_ = 0;
};

}  // namespace platform::ui
