#include "platform/ui/elements/resource_dictionary.h"

#include <stdexcept>
#include <utility>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/style.h"

namespace platform::ui {

ResourceDictionary::ResourceDictionary()
    : merged_dictionaries_(std::make_shared<ObservableCollection<ResourceDictionary>>()) {
  merged_collection_watch_ = ScopedSubscription<NotifyCollectionChangedEventArgs>(
      merged_dictionaries_->collection_changed,
      [this](rtti::Object&, const NotifyCollectionChangedEventArgs&) {
        watch_merged();
        changed();
      });
}

ResourceDictionary::~ResourceDictionary() = default;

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
  index_.emplace(key, entries_.size());
  entries_.emplace_back(key, std::move(value));
  changed();
}

void ResourceDictionary::add(const std::shared_ptr<Style>& implicit_style) {
  if (!implicit_style) {
    throw ArgumentNullError("implicit_style");
  }
  add(implicit_style->target_type().full_name(), implicit_style);
}

void ResourceDictionary::set(const std::string& key, rtti::Value value) {
  if (auto it = find(key); it != entries_.end()) {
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
  index_.erase(it->first);
  it = entries_.erase(it);
  for (; it != entries_.end(); ++it) {
    --index_[it->first];
  }
  changed();
  return true;
}

void ResourceDictionary::clear() {
  if (entries_.empty()) {
    return;
  }
  entries_.clear();
  index_.clear();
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
  if (auto at = index_.find(key); at != index_.end()) {
    return entries_[at->second].second;
  }
  if (merged_instance_) {
    if (auto found = merged_instance_->try_get_value(key)) {
      return found;
    }
  }
  const auto& merged = merged_dictionaries_->items();
  for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
    if (auto dictionary = it->as<std::shared_ptr<ResourceDictionary>>()) {
      if (auto found = dictionary->try_get_value(key)) {
        return found;
      }
    }
  }
  return std::nullopt;
}

rtti::Value ResourceDictionary::at(const std::string& key) const {
  if (auto found = try_get_value(key)) {
    return *found;
  }
  throw KeyNotFoundError("no resource with the key '" + key + "'");
}

void ResourceDictionary::set_merged_with(const rtti::Type* type) {
  std::shared_ptr<ResourceDictionary> instance;
  if (type != nullptr) {
    if (!rtti::type_of<ResourceDictionary>().is_assignable_from(*type) ||
        type->parameterless_constructor() == nullptr) {
      throw InvalidOperationError("'" + type->full_name() +
                                  "' is not a resource dictionary with a parameterless constructor");
    }
    instance = type->create_instance().as<std::shared_ptr<ResourceDictionary>>();
  }
  merged_with_ = type;
  merged_instance_ = std::move(instance);
  watch_merged();
  changed();
}

void ResourceDictionary::watch_merged() {
  merged_watches_.clear();
  auto watch = [this](const std::shared_ptr<ResourceDictionary>& dictionary) {
    if (dictionary && dictionary.get() != this) {
      merged_watches_.emplace_back(dictionary->values_changed,
                                   [this](rtti::Object&, const EventArgs&) { changed(); });
    }
  };
  watch(merged_instance_);
  for (const auto& item : merged_dictionaries_->items()) {
    watch(item.as<std::shared_ptr<ResourceDictionary>>());
  }
}

void ResourceDictionary::changed() {
  values_changed.raise(*this, EventArgs());
}

using ResourceDictionaryCollection = ObservableCollection<ResourceDictionary>;
PLATFORM_UI_REGISTER_COLLECTION(ResourceDictionaryCollection,
                                "Platform.Ui.ObservableCollection<Platform.Ui.ResourceDictionary>",
                                "Platform.Ui")

struct ResourceDictionaryAccess {
  static auto merged_instance() { return &ResourceDictionary::merged_instance_; }
};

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
