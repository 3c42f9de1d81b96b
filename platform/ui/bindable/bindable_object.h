#pragma once
// BindableObject: an object whose bindable properties keep their values in a per-object store. The value
// in force is, in this order: a value set on the object itself (by code, markup or a binding), a value
// from its style, the property's default. Changes raise the property-changed hook and notification.
// Bindable objects are used on the main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtti/rtti.h"
#include "platform/ui/bindable/bindable_property.h"
#include "platform/ui/bindable/notify_property_changed.h"

namespace platform::ui {

class BindingBase;
class BindingExpression;

// One entry of the store: the property and the value in force ("Property" and "Value" at run time),
// and where that value comes from.
class BindablePropertyContext final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(BindablePropertyContext)
 public:
  std::shared_ptr<BindableProperty> property;
  rtti::Value value;

  std::optional<rtti::Value> local;
  std::optional<rtti::Value> from_style;
  std::shared_ptr<BindingExpression> binding;
};

class BindableObject : public rtti::Object, public INotifyPropertyChanged {
  PLATFORM_RTTI_OBJECT(BindableObject)
 public:
  static const std::shared_ptr<BindableProperty> BindingContextProperty;
  // The properties an object kind keeps inline, by slot (see keep_inline).
  static constexpr std::size_t kInlineSlots = 4;
  using InlineProperties = std::array<const BindablePropertyPtr*, kInlineSlots>;

  BindableObject() = default;
  ~BindableObject() override;
  BindableObject(const BindableObject&) = delete;
  BindableObject& operator=(const BindableObject&) = delete;

  // The value in force.
  rtti::Value get_value(const BindableProperty& property) const;
  // The value in force as a T; none gives T{} for a value type.
  template <class T>
  T get(const BindableProperty& property) const;

  // Sets the object's own value, converted to the property's value type (InvalidCastError when it
  // cannot be; InvalidOperationError for a read-only property). A one-way binding on the property is
  // removed; a two-way binding passes the value on to its source.
  void set_value(const std::shared_ptr<BindableProperty>& property, const rtti::Value& value);
  // The store's four-argument set: `from_binding` for a value that a binding delivers (the binding
  // stays and nothing goes back to the source); `keep_binding` for a value that the control itself
  // sets, e.g. from user input (the binding stays; a two-way binding passes the value on). Both false:
  // set_value without the read-only check.
  void set_value_core(const std::shared_ptr<BindableProperty>& property, const rtti::Value& value,
                      bool from_binding, bool keep_binding);
  // Forgets the object's own value; the style's value or the default takes over. Bindings stay.
  void clear_value(const std::shared_ptr<BindableProperty>& property);
  // The value in force where it is held as it is (an own or a style value, a default shared by all
  // objects), for reading without a copy; null where get_value makes it (inline values, defaults made
  // per object, the binding context). Valid until the object's store next changes.
  const rtti::Value* stored_value(const BindableProperty& property) const;
  // Whether the property has a value in the store (own, from a style, or a binding).
  bool is_set(const BindableProperty& property) const;
  // The object's own value of the property (set by code, markup or a binding), when it has one.
  std::optional<rtti::Value> local_value(const BindableProperty& property) const;
  // The properties with an entry in the store, in the order they were first set.
  std::vector<std::shared_ptr<BindableProperty>> set_properties() const;

  // Binds the property; the binding applies at once when a source is at hand.
  void set_binding(const std::shared_ptr<BindableProperty>& property, std::shared_ptr<BindingBase> binding);
  void remove_binding(const BindableProperty& property);
  std::shared_ptr<BindingBase> get_binding(const BindableProperty& property) const;

  // The object bindings resolve against: the object's own, or else the one its parent hands down.
  rtti::Value binding_context() const { return get_value(*BindingContextProperty); }
  void set_binding_context(const rtti::Value& context) { set_value(BindingContextProperty, context); }
  // Makes the object its own binding context (also from its constructor). The object does not keep
  // itself alive through it.
  void set_binding_context_to_self();

  // Values from a style (Style calls these).
  void set_style_value(const std::shared_ptr<BindableProperty>& property, const rtti::Value& value);
  void clear_style_value(const std::shared_ptr<BindableProperty>& property);

  void add_property_changed(PropertyChangedHandlerPtr handler) override {
    property_changed_.add(std::move(handler));
  }
  void remove_property_changed(const PropertyChangedHandlerPtr& handler) override {
    property_changed_.remove(handler);
  }

  // The binding context handed down by the parent; the object's own context, when set, wins.
  void set_inherited_binding_context(const rtti::Value& context);
  rtti::Value inherited_binding_context() const { return inherited_context(); }

 protected:
  // Called after a property's value in force changed; raises the property-changed notification.
  // Overrides call the base first.
  virtual void on_property_changed(const std::string& property_name);
  // Called after the binding context in force changed, before it is handed down.
  virtual void on_binding_context_changed() {}
  // Hands the binding context in force down to the objects that inherit it (elements: their children).
  virtual void propagate_binding_context() {}
  // Whether `object` is above this object in its tree (elements: on the parent chain).
  virtual bool has_ancestor(const rtti::Object* /*object*/) const { return false; }

  // Properties with an inline slot (BindablePropertyOptions::inline_slot) that this kind of object keeps
  // in plain members rather than in store entries while nothing but its own value is set: a binding or a
  // style value moves the value into an entry. Run-time readers of the store see them as entries.
  void keep_inline(const InlineProperties& properties) { inline_properties_ = &properties; }
  // set_value_core(property, value, false, true) for a number, without the conversions.
  void set_inline_value(const BindablePropertyPtr& property, double value);

 private:
  friend struct BindableObjectAccess;
  enum class Slot { Local, Style };

  // One entry of the store, kept in place: the property, the object's own value, its style's value and
  // its binding. Run-time readers see each as a BindablePropertyContext.
  struct StoreEntry {
    const BindableProperty* key;
    std::shared_ptr<BindableProperty> property;
    std::optional<rtti::Value> local;
    std::optional<rtti::Value> from_style;
    std::shared_ptr<BindingExpression> binding;
    // When the entry was made: run-time readers see the entries in that order.
    std::uint32_t order;
  };

  const StoreEntry* find_context(const BindableProperty& property) const;
  StoreEntry* find_context(const BindableProperty& property);
  // The property's entry, made when there is none. The reference holds until the store next changes.
  StoreEntry& context_for(const std::shared_ptr<BindableProperty>& property);
  rtti::Value fallback_value(const BindableProperty& property) const;
  void store(const std::shared_ptr<BindableProperty>& property, Slot slot, std::optional<rtti::Value> value,
             bool from_binding, bool remove_one_way_binding);
  // `binding`: the property's binding, when the new value goes back to its source.
  void after_change(const std::shared_ptr<BindableProperty>& property, const rtti::Value& old_value,
                    const rtti::Value& new_value, BindingExpression* binding);
  void binding_context_changed();
  void drop_if_unused(const BindableProperty& property);
  rtti::Value prepare(const BindableProperty& property, const rtti::Value& value);
  rtti::Value effective_value(const StoreEntry& context) const;
  rtti::Value inherited_context() const;
  // The property's inline slot on this object, or -1 when the store keeps it.
  int inline_slot_of(const BindableProperty& property) const;
  bool holds_inline(int slot) const { return (inline_held_ & (1U << slot)) != 0; }
  void store_inline(const BindableProperty& property, int slot, std::optional<double> value);
  // Moves an inline value into the new store entry of its property.
  void move_inline_into(StoreEntry& context);
  // The store as run-time readers see it: the entries, then the inline values as entries.
  std::vector<std::shared_ptr<BindablePropertyContext>> store_view() const;

  // Ordered by property, so a look-up is a binary search, not a scan of the store.
  std::vector<StoreEntry> entries_;
  std::uint32_t next_order_ = 0;
  const InlineProperties* inline_properties_ = nullptr;
  std::array<double, kInlineSlots> inline_values_{};
  std::uint8_t inline_held_ = 0;  // a bit a slot: the slot holds the object's own value
  // A context that is the object itself, or an element above it, is not held: holding it would make a
  // reference cycle through the tree. It is found again through the parent chain while it is there.
  rtti::Value inherited_plain_;
  const rtti::Object* inherited_ancestor_ = nullptr;
  bool context_is_self_ = false;
  PropertyChangedHandlers property_changed_;
};

// The typed read of a stored value; none gives T{} for types that are not pointers.
template <class T>
T value_as(const rtti::Value& value) {
  if (value.is_null()) {
    return T{};
  }
  return value.as<T>();
}

template <class T>
T BindableObject::get(const BindableProperty& property) const {
  if (const rtti::Value* stored = stored_value(property)) {
    return value_as<T>(*stored);
  }
  return value_as<T>(get_value(property));
}

}  // namespace platform::ui
