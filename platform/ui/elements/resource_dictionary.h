#pragma once
// ResourceDictionary: keyed resources (colours, sizes, styles, ...) in the order they were added, with the
// dictionaries merged into it: a single merged dictionary made from a type (MergedWith) and a collection
// of merged dictionaries. A look-up tries the own entries, then the merged instance, then the merged
// dictionaries from the last added to the first.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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

  ResourceDictionary();
  ~ResourceDictionary() override;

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
  const std::shared_ptr<ObservableCollection<ResourceDictionary>>& merged_dictionaries() const {
    return merged_dictionaries_;
  }

  // Raised when an entry of this dictionary or of a merged one changes.
  Event<EventArgs> values_changed;

 private:
  friend struct ResourceDictionaryAccess;
  std::vector<Entry>::iterator find(const std::string& key);
  void changed();
  void watch_merged();

  std::vector<Entry> entries_;
  // Where each key's entry is in entries_: markup may add many thousands of entries, and every look-up
  // of a resource or an implicit style asks each dictionary on the way.
  std::unordered_map<std::string, std::size_t> index_;
  const rtti::Type* merged_with_ = nullptr;
  std::shared_ptr<ResourceDictionary> merged_instance_;  // "mergedInstance_" at run time
  std::shared_ptr<ObservableCollection<ResourceDictionary>> merged_dictionaries_;
  std::vector<ScopedSubscription<EventArgs>> merged_watches_;
  ScopedSubscription<NotifyCollectionChangedEventArgs> merged_collection_watch_;
};

}  // namespace platform::ui
