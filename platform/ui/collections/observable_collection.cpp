/*
 * Stores values of one element type and tells listeners how the list changed. A single insertion
 * or replacement checks the index, converts the item, lets check_insert refuse it, and only then
 * changes the list; the hooks run next and the event comes last, so listeners meet a list whose
 * hooks have already run. Bulk appends and clearing are reported as one reset instead of item by
 * item.
 */
#include "platform/ui/collections/observable_collection.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {

const rtti::Value& ObservableCollectionBase::item(std::int32_t index) const {
  check_index(index, items_.size());
  return items_[static_cast<std::size_t>(index)];
}

void ObservableCollectionBase::check_index(std::int32_t index, std::size_t limit) const {
  if (index < 0 || static_cast<std::size_t>(index) >= limit) {
    throw std::out_of_range("index " + std::to_string(index) + " is outside the collection of " +
                            std::to_string(items_.size()));
  }
}

rtti::Value ObservableCollectionBase::checked(rtti::Value item) const {
  // Null skips the conversion and is stored as it is, whatever the element type.
  if (item.is_null()) {
    return item;
  }
  return convert_value(item, *element_type_);
}

void ObservableCollectionBase::add_value(rtti::Value item) {
  insert_value(count(), std::move(item));
}

void ObservableCollectionBase::insert_value(std::int32_t index, rtti::Value item) {
  // The limit is one past the size because inserting at the end is allowed: with 3 items, index 3
  // appends and index 4 throws.
  check_index(index, items_.size() + 1);
  item = checked(std::move(item));
  check_insert(item);
  // The item is copied in, not moved, because the hook and the event still need it.
  items_.insert(items_.begin() + index, item);
  on_inserted(item);
  // Most collections (a layout's children while markup builds it) have nobody listening: the change's
  // description is made only for someone.
  if (!collection_changed.empty()) {
    notify(NotifyCollectionChangedEventArgs(NotifyCollectionChangedAction::Add, {item}, index, {}, -1));
  }
}

void ObservableCollectionBase::append_all(std::vector<rtti::Value> items) {
  if (items.empty()) {
    return;
  }
  // Every item is tested before the first goes in, so a refusal of the last one leaves the
  // collection unchanged.
  for (const auto& item : items) {
    check_insert(item);
  }
  const std::size_t first = items_.size();
  if (items_.empty()) {
    items_ = std::move(items);
  } else {
    items_.insert(items_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
  }
  // The hooks start once all items are in place. With 3 items present and 2 appended, they run for
  // indexes 3 and 4.
  for (std::size_t i = first; i < items_.size(); ++i) {
    on_inserted(items_[i]);
  }
  notify(NotifyCollectionChangedEventArgs());
}

void ObservableCollectionBase::set_value_at(std::int32_t index, rtti::Value item) {
  check_index(index, items_.size());
  item = checked(std::move(item));
  check_insert(item);
  rtti::Value old = items_[static_cast<std::size_t>(index)];
  items_[static_cast<std::size_t>(index)] = item;
  // The removal hook must come first. When an element is replaced by itself, ElementCollection
  // clears its parent and then sets it again; the other way round it would end without a parent.
  on_removed(old);
  on_inserted(item);
  notify(
      NotifyCollectionChangedEventArgs(NotifyCollectionChangedAction::Replace, {item}, index, {old}, index));
}

std::int32_t ObservableCollectionBase::index_of_value(const rtti::Value& item) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (values_equal(items_[i], item)) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

bool ObservableCollectionBase::remove_value(const rtti::Value& item) {
  auto index = index_of_value(item);
  if (index < 0) {
    return false;
  }
  remove_at(index);
  return true;
}

void ObservableCollectionBase::remove_at(std::int32_t index) {
  check_index(index, items_.size());
  // This copy keeps the item alive past the erase, for the hook and the event.
  rtti::Value old = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  on_removed(old);
  notify(NotifyCollectionChangedEventArgs(NotifyCollectionChangedAction::Remove, {}, -1, {old}, index));
}

void ObservableCollectionBase::clear() {
  // Moving the items out first means the hooks see an empty collection, and a change they make to
  // it cannot disturb this loop. The reset is raised even if there was nothing to clear.
  auto old = std::move(items_);
  items_.clear();
  for (const auto& item : old) {
    on_removed(item);
  }
  notify(NotifyCollectionChangedEventArgs());
}

PLATFORM_UI_REGISTER(NotifyCollectionChangedAction) {
  register_value_equality<NotifyCollectionChangedAction>();
}

PLATFORM_UI_REGISTER(NotifyCollectionChangedEventArgs) {
  type.base<EventArgs>()
      .constructor()
      .constructor_with<NotifyCollectionChangedAction, std::vector<rtti::Value>, std::int32_t,
                        std::vector<rtti::Value>, std::int32_t>()
      .property("Action", &NotifyCollectionChangedEventArgs::action)
      .property("NewItems", &NotifyCollectionChangedEventArgs::new_items)
      .property("OldItems", &NotifyCollectionChangedEventArgs::old_items)
      .property("NewStartingIndex", &NotifyCollectionChangedEventArgs::new_starting_index)
      .property("OldStartingIndex", &NotifyCollectionChangedEventArgs::old_starting_index);
}

// Calls made by name use the same methods as typed code, so their items are converted, checked and
// reported in the same way.
PLATFORM_UI_REGISTER(ObservableCollectionBase) {
  type.implements<rtti::Enumerable>()
      .property("Count", &ObservableCollectionBase::count)
      .property("Items", [](const ObservableCollectionBase& c) { return c.items(); })
      .method("Add", [](ObservableCollectionBase& c, rtti::Value item) { c.add_value(std::move(item)); })
      .method("Insert", [](ObservableCollectionBase& c, std::int32_t index,
                           rtti::Value item) { c.insert_value(index, std::move(item)); })
      .method("Remove",
              [](ObservableCollectionBase& c, const rtti::Value& item) { return c.remove_value(item); })
      .method("RemoveAt", &ObservableCollectionBase::remove_at)
      .method("IndexOf", [](const ObservableCollectionBase& c,
                            const rtti::Value& item) { return c.index_of_value(item); })
      .method("Clear", &ObservableCollectionBase::clear)
      .method("get_Item", [](const ObservableCollectionBase& c, std::int32_t index) { return c.item(index); })
      .method("ToArray", [](const ObservableCollectionBase& c) { return c.items(); });
}

}  // namespace platform::ui
