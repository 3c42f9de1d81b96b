/*
 * Stores the entries of a dictionary in insertion order and answers look-ups through it and its
 * merges. Every change of the own entries updates entries_ and index_ together, then tells the
 * merging dictionaries about keys and holdings, and raises the change event last, so that handlers
 * already see matching indexes. A look-up runs from find_value over the own entries into
 * find_merged, which uses the key index to skip dictionaries that cannot answer. One Searched
 * travels through the whole look-up, counting its steps and remembering the dictionaries it
 * entered.
 */
#include "platform/ui/elements/resource_dictionary.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/style.h"

namespace platform::ui {

std::vector<ResourceDictionary::Entry>::iterator ResourceDictionary::find(const std::string& key) {
  auto at = index_.find(key);
  return at == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(at->second);
}

void ResourceDictionary::add(const std::string& key, rtti::Value value) {
  if (key.empty()) {
    throw std::invalid_argument("a resource key cannot be empty");
  }
  if (find(key) != entries_.end()) {
    throw InvalidOperationError("the resource key '" + key + "' is already in the dictionary");
  }
  // Taken before the entry goes in: holding_changed compares it with the new state and tells the
  // mergers only if it differs.
  const Holding before = holding();
  index_.emplace(key, entries_.size());
  entries_.emplace_back(key, std::move(value));
  own_key_added(key);
  holding_changed(before);
  changed();
}

void ResourceDictionary::add(const std::shared_ptr<Style>& implicit_style) {
  if (!implicit_style) {
    throw ArgumentNullError("implicit_style");
  }
  // The full name as first argument selects the keyed overload, so a second implicit style for the
  // same type fails as a duplicate key.
  add(implicit_style->target_type().full_name(), implicit_style);
}

void ResourceDictionary::set(const std::string& key, rtti::Value value) {
  if (auto it = find(key); it != entries_.end()) {
    // The key keeps its place, so neither index_ nor the key indexes of the mergers need an
    // update.
    it->second = std::move(value);
    changed();
    return;
  }
  add(key, std::move(value));
}

bool ResourceDictionary::remove(const std::string& key) {
  auto it = find(key);
  if (it == entries_.end()) {
    return false;
  }
  const Holding before = holding();
  // Copied because the entry's string dies with the erase below, and the key argument may refer to
  // that very string.
  const std::string removed = it->first;
  index_.erase(it->first);
  it = entries_.erase(it);
  // Entries after the gap move down by one: removing b from a, b, c leaves c at position 1, so its
  // index goes from 2 to 1.
  for (; it != entries_.end(); ++it) {
    --index_[it->first];
  }
  own_key_removed(removed);
  holding_changed(before);
  changed();
  return true;
}

void ResourceDictionary::clear() {
  if (entries_.empty()) {
    return;
  }
  const Holding before = holding();
  // The entries are moved aside because their keys are still needed to clean the mergers' indexes
  // after this dictionary is emptied.
  auto removed = std::move(entries_);
  entries_.clear();
  index_.clear();
  for (const auto& entry : removed) {
    own_key_removed(entry.first);
  }
  holding_changed(before);
  changed();
}

bool ResourceDictionary::contains_key(const std::string& key) const {
  return index_.contains(key);
}

std::vector<std::string> ResourceDictionary::keys() const {
  std::vector<std::string> out;
  for (const auto& entry : entries_) {
    out.push_back(entry.first);
  }
  return out;
}

std::optional<rtti::Value> ResourceDictionary::try_get_value(const std::string& key) const {
  Searched searched;
  const rtti::Value* found = find_value(key, searched);
  searched_ += searched.count;
  if (found != nullptr) {
    // Returns a copy, since the pointer found leads into entries_ and would not survive later
    // changes there.
    return *found;
  }
  return std::nullopt;
}

// True only at the first visit. The set is made on demand, so a look-up answered by the own
// entries allocates none.
bool ResourceDictionary::Searched::enter(const ResourceDictionary& dictionary) {
  if (!entered) {
    entered.emplace();
  }
  return entered->insert(&dictionary).second;
}

const rtti::Value* ResourceDictionary::find_value(const std::string& key, Searched& searched) const {
  ++searched.count;
  if (auto at = index_.find(key); at != index_.end()) {
    return &entries_[at->second].second;
  }
  return find_merged(key, searched);
}

// The merged dictionaries in the order of a look-up: the merged instance, then the collection from the
// highest rank down. Of those whose own entries hold the key, the index gives the highest ranked; only the
// merging dictionaries ranked above it can come first, and those are searched in turn, each once.
const rtti::Value* ResourceDictionary::find_merged(const std::string& key, Searched& searched) const {
  if (merged_instance_ && merged_instance_.get() != this && searched.enter(*merged_instance_)) {
    if (const rtti::Value* found = merged_instance_->find_value(key, searched)) {
      return found;
    }
  }
  // No place in the collection holds entries, even indirectly, so neither the key index nor
  // merging_ needs a search.
  if (places_with_entries_ == 0) {
    return nullptr;
  }
  // Ranks start at 1, which leaves 0 free to mean that no merged dictionary holds the key itself.
  Rank holder = 0;
  if (auto at = merged_keys_.find(key); at != merged_keys_.end() && !at->second.empty()) {
    holder = at->second.back();
  }
  // With the key in the own entries of ranks 1 and 2, holder is 2: only merging dictionaries from
  // rank 3 up are searched, and rank 2 then answers. Nothing at rank 1 can win.
  for (auto it = merging_.rbegin(); it != merging_.rend() && it->first > holder; ++it) {
    // Its own entries do not hold the key (it would be the holder, or rank below it).
    if (searched.enter(*it->second)) {
      ++searched.count;
      if (const rtti::Value* found = it->second->find_merged(key, searched)) {
        return found;
      }
    }
  }
  if (holder == 0) {
    return nullptr;
  }
  ++searched.count;
  // Both at calls rely on merged_keys_ matching the own entries of the merged dictionaries, which
  // attach and the key notifications keep true.
  const ResourceDictionary& dictionary = *merged_.at(holder);
  return &dictionary.entries_[dictionary.index_.at(key)].second;
}

rtti::Value ResourceDictionary::at(const std::string& key) const {
  if (auto found = try_get_value(key)) {
    return *found;
  }
  throw KeyNotFoundError("no resource with the key '" + key + "'");
}

using ResourceDictionaryCollection = ObservableCollection<ResourceDictionary>;
PLATFORM_UI_REGISTER_COLLECTION(ResourceDictionaryCollection,
                                "Platform.Ui.ObservableCollection<Platform.Ui.ResourceDictionary>",
                                "Platform.Ui")

struct ResourceDictionaryAccess {
  // A friend of ResourceDictionary, so that the registration can reach the private field.
  static auto merged_instance() { return &ResourceDictionary::merged_instance_; }
};

// Add goes through a lambda because add is overloaded and its address alone would be ambiguous.
PLATFORM_UI_REGISTER(ResourceDictionary) {
  type.constructor()
      .property("MergedWith", &ResourceDictionary::merged_with, &ResourceDictionary::set_merged_with)
      .field("mergedInstance_", ResourceDictionaryAccess::merged_instance(), rtti::Visibility::Private)
      .property("MergedDictionaries", &ResourceDictionary::merged_dictionaries)
      .property("Count", &ResourceDictionary::count)
      .property("Keys", &ResourceDictionary::keys)
      .method("Add", [](ResourceDictionary& d, const std::string& key,
                        rtti::Value value) { d.add(key, std::move(value)); })
      .method("Remove", &ResourceDictionary::remove)
      .method("Clear", &ResourceDictionary::clear)
      .method("ContainsKey", &ResourceDictionary::contains_key)
      .method("get_Item", &ResourceDictionary::at)
      .method("set_Item", &ResourceDictionary::set);
}

}  // namespace platform::ui
