#pragma once
// ObservableCollection: a list that reports additions, removals and resets through its
// collection-changed event. ObservableCollectionBase holds the items as values of one element type;
// ObservableCollection<T> adds typed access (T is the element class for objects: the items are
// std::shared_ptr<T>). Instantiations that run-time look-ups must name register themselves
// (PLATFORM_UI_REGISTER_COLLECTION); others report the base type.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/rtti/rtti.h"
#include "platform/ui/core/event.h"
#include "platform/ui/core/event_args.h"

namespace platform::ui {

enum class NotifyCollectionChangedAction { Add = 0, Remove = 1, Replace = 2, Move = 3, Reset = 4 };

class NotifyCollectionChangedEventArgs final : public EventArgs {
  PLATFORM_RTTI_OBJECT(NotifyCollectionChangedEventArgs)
 public:
  // A reset: the whole collection changed.
  NotifyCollectionChangedEventArgs() = default;
  NotifyCollectionChangedEventArgs(NotifyCollectionChangedAction action, std::vector<rtti::Value> new_items,
                                   std::int32_t new_index, std::vector<rtti::Value> old_items,
                                   std::int32_t old_index)
      : action_(action),
        new_items_(std::move(new_items)),
        old_items_(std::move(old_items)),
        new_index_(new_index),
        old_index_(old_index) {}

  NotifyCollectionChangedAction action() const { return action_; }
  const std::vector<rtti::Value>& new_items() const { return new_items_; }
  const std::vector<rtti::Value>& old_items() const { return old_items_; }
  std::int32_t new_starting_index() const { return new_index_; }
  std::int32_t old_starting_index() const { return old_index_; }

 private:
  NotifyCollectionChangedAction action_ = NotifyCollectionChangedAction::Reset;
  std::vector<rtti::Value> new_items_;
  std::vector<rtti::Value> old_items_;
  std::int32_t new_index_ = -1;
  std::int32_t old_index_ = -1;
};

class ObservableCollectionBase : public rtti::Object, public rtti::Enumerable {
  PLATFORM_RTTI_OBJECT(ObservableCollectionBase)
 public:
  explicit ObservableCollectionBase(const rtti::Type& element_type) : element_type_(&element_type) {}
  ObservableCollectionBase(const ObservableCollectionBase&) = delete;
  ObservableCollectionBase& operator=(const ObservableCollectionBase&) = delete;

  const rtti::Type& element_type() const { return *element_type_; }
  std::int32_t count() const { return static_cast<std::int32_t>(items_.size()); }
  bool empty() const { return items_.empty(); }
  const std::vector<rtti::Value>& items() const { return items_; }
  // std::out_of_range for a bad index.
  const rtti::Value& item(std::int32_t index) const;
  std::vector<rtti::Value> enumerate() const override { return items_; }

  // The item must fit the element type (InvalidCastError otherwise).
  void add_value(rtti::Value item);
  void insert_value(std::int32_t index, rtti::Value item);
  void set_value_at(std::int32_t index, rtti::Value item);
  // Removes the first equal item (objects by identity); false when there is none.
  bool remove_value(const rtti::Value& item);
  void remove_at(std::int32_t index);
  void clear();
  // The index of the first equal item, or -1.
  std::int32_t index_of_value(const rtti::Value& item) const;

  Event<NotifyCollectionChangedEventArgs> collection_changed;

 protected:
  // The first items of a new collection, already of the element type; no change is reported.
  void start_with(std::vector<rtti::Value> items) { items_ = std::move(items); }
  // Appends `items`, already of the element type, in order, and reports them in one reset; nothing is
  // reported for no items.
  void append_all(std::vector<rtti::Value> items);
  // Hooks for collections that own their items (element collections set the parent). check_insert runs
  // before an item goes in, and may refuse it with an exception that leaves the collection as it was.
  virtual void check_insert(const rtti::Value&) const {}
  virtual void on_inserted(const rtti::Value&) {}
  virtual void on_removed(const rtti::Value&) {}

 private:
  rtti::Value checked(rtti::Value item) const;
  void check_index(std::int32_t index, std::size_t limit) const;
  void notify(const NotifyCollectionChangedEventArgs& args) { collection_changed.raise(*this, args); }

  const rtti::Type* element_type_;
  std::vector<rtti::Value> items_;
};

template <class T>
using CollectionElement = std::conditional_t<std::is_base_of_v<rtti::Object, T>, std::shared_ptr<T>, T>;

template <class T>
class ObservableCollection : public ObservableCollectionBase {
 public:
  using Element = CollectionElement<T>;

  ObservableCollection() : ObservableCollectionBase(rtti::type_of<T>()) {}
  // Starts with `items`: they are of the element type already, and nobody listens yet.
  explicit ObservableCollection(const std::vector<Element>& items) : ObservableCollection() {
    std::vector<rtti::Value> values;
    values.reserve(items.size());
    for (const auto& item : items) {
      values.emplace_back(item);
    }
    start_with(std::move(values));
  }
  explicit ObservableCollection(std::vector<Element>&& items) : ObservableCollection() {
    std::vector<rtti::Value> values;
    values.reserve(items.size());
    for (auto& item : items) {
      values.emplace_back(std::move(item));
    }
    items.clear();
    start_with(std::move(values));
  }

  const rtti::Type& runtime_type() const override {
    const rtti::Type& own = rtti::type_of<ObservableCollection<T>>();
    return own.is_registered() ? own : rtti::type_of<ObservableCollectionBase>();
  }

  void add(Element item) { add_value(rtti::Value(std::move(item))); }
  // Appends `items` in order, heard of as one reset rather than an addition each: listeners of many
  // items at once (a list on screen) read the collection again once. Nothing is reported for no items.
  void add_range(const std::vector<Element>& items) {
    std::vector<rtti::Value> values;
    values.reserve(items.size());
    for (const auto& item : items) {
      values.emplace_back(item);
    }
    append_all(std::move(values));
  }
  void insert(std::int32_t index, Element item) { insert_value(index, rtti::Value(std::move(item))); }
  bool remove(const Element& item) { return remove_value(rtti::Value(item)); }
  std::int32_t index_of(const Element& item) const { return index_of_value(rtti::Value(item)); }
  bool contains(const Element& item) const { return index_of(item) >= 0; }
  Element at(std::int32_t index) const { return item(index).template as<Element>(); }
  std::vector<Element> to_vector() const {
    std::vector<Element> out;
    for (const auto& value : items()) {
      out.push_back(value.template as<Element>());
    }
    return out;
  }
};

// Registers ObservableCollection<T> (or a class derived like it) under FullName in module Module.
#define PLATFORM_UI_REGISTER_COLLECTION(Collection, FullName, Module)    \
  PLATFORM_RTTI_REGISTER(Collection, FullName, Module) {                 \
    type.base<::platform::ui::ObservableCollectionBase>().constructor(); \
  }

}  // namespace platform::ui
