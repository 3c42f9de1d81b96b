/*
 * Holds an object's property values in two places: a vector of entries sorted by property address,
 * and a small array of plain doubles for properties with an inline slot. A property's number sits
 * in the array only while it has no entry. Reads take the local value, then the style value, then
 * the inherited context or the default. Writes are converted and checked first, then stored, and
 * after_change runs only when the value in force differs. Handlers and bindings may change the
 * store again, so pointers into it must not be used after a notice.
 */
#include "platform/ui/bindable/bindable_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/binding/binding_expression.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/core/value_conversion.h"

namespace platform::ui {

// The null default does not show through fallback_value, which answers with the inherited context
// for this one property.
const std::shared_ptr<BindableProperty> BindableObject::BindingContextProperty = BindableProperty::create(
    "BindingContext", rtti::type_of<rtti::Object>(), rtti::type_of<BindableObject>(), rtti::Value());

// Each expression was made with a reference to this object and is shared, so it may outlive the
// store; it is detached while the members still exist.
BindableObject::~BindableObject() {
  for (auto& entry : entries_) {
    if (entry.binding) {
      entry.binding->detach();
    }
  }
}

namespace {

// Room reserved when the first entry is added; a starting capacity, not a limit.
constexpr std::size_t kFirstEntries = 8;

// Gives the first entry whose key is not below the property's address. When the property is absent
// that is the place to insert it, so callers must compare the key before using the entry.
template <class Index>
auto position_in(Index& index, const BindableProperty& property) {
  return std::lower_bound(index.begin(), index.end(), &property,
                          [](const auto& entry, const BindableProperty* key) {
                            // std::less gives a total order over unrelated pointers, which the
                            // built-in < does not promise.
                            return std::less<const BindableProperty*>()(entry.key, key);
                          });
}

}  // namespace

// Null when the search ends past the last entry or lands on another property's entry. The pointer
// holds only until the next insert or erase in the store.
const BindableObject::StoreEntry* BindableObject::find_context(const BindableProperty& property) const {
  auto found = position_in(entries_, property);
  return found != entries_.end() && found->key == &property ? &*found : nullptr;
}

BindableObject::StoreEntry* BindableObject::find_context(const BindableProperty& property) {
  auto found = position_in(entries_, property);
  return found != entries_.end() && found->key == &property ? &*found : nullptr;
}

// Finds the property's entry or adds an empty one. A caller that adds one must fill it, since
// is_set counts an entry's mere presence.
BindableObject::StoreEntry& BindableObject::context_for(const std::shared_ptr<BindableProperty>& property) {
  auto position = position_in(entries_, *property);
  if (position != entries_.end() && position->key == property.get()) {
    return *position;
  }
  // Reserving may move the vector's storage, so the position found before it is taken again.
  if (entries_.empty()) {
    entries_.reserve(kFirstEntries);
    position = entries_.begin();
  }
  // The vector is sorted by address, so this running number is the only record of the order in
  // which entries were made; store_view sorts by it.
  position = entries_.insert(position, StoreEntry{property.get(), property, {}, {}, {}, next_order_++});
  move_inline_into(*position);
  return *position;
}

// The value in force when neither a local nor a style value exists.
rtti::Value BindableObject::fallback_value(const BindableProperty& property) const {
  return &property == BindingContextProperty.get() ? inherited_context() : property.default_for(*this);
}

namespace {

// The object as a value without taking ownership: its owner when it has one already, else (during its
// construction) a pointer that does not own it.
rtti::Value unowned(const rtti::Object& object) {
  auto& mutable_object = const_cast<rtti::Object&>(object);
  if (auto owned = mutable_object.weak_from_this().lock()) {
    return owned;
  }
  // The aliasing constructor with an empty owner yields a usable pointer with a use count of zero,
  // so this value must not outlive the object.
  return rtti::ObjectPtr(rtti::ObjectPtr(), &mutable_object);
}

}  // namespace

// An ancestor is kept as a bare pointer, so has_ancestor is asked on every read before it is
// dereferenced; once it is no longer an ancestor the context reads as null.
rtti::Value BindableObject::inherited_context() const {
  if (inherited_ancestor_ != nullptr) {
    return has_ancestor(inherited_ancestor_) ? unowned(*inherited_ancestor_) : rtti::Value();
  }
  return inherited_plain_;
}

// Local beats style, and style beats the fallback. With style 12 and local 14 the result is 14;
// clearing the local value gives 12, and clearing the style too gives the default.
rtti::Value BindableObject::effective_value(const StoreEntry& context) const {
  if (context.local) {
    // For an object that is its own context the local value is only a null placeholder, and the
    // flag says what to return.
    if (context_is_self_ && context.property == BindingContextProperty) {
      return unowned(*this);
    }
    return *context.local;
  }
  return context.from_style ? *context.from_style : fallback_value(*context.property);
}

// store recognises the object's own pointer and keeps a flag in its place; an owning reference to
// itself would keep the object alive forever.
void BindableObject::set_binding_context_to_self() {
  set_value(BindingContextProperty, unowned(*this));
}

// The slot number alone is not enough: this object's table must name this very property at that
// index, else the result is -1. A valid slot does not mean a number is held there; holds_inline
// tells that.
int BindableObject::inline_slot_of(const BindableProperty& property) const {
  const int slot = property.inline_slot();
  if (slot < 0 || inline_properties_ == nullptr || static_cast<std::size_t>(slot) >= kInlineSlots ||
      (*inline_properties_)[static_cast<std::size_t>(slot)]->get() != &property) {
    return -1;
  }
  return slot;
}

// Moves a held number into the new entry as its local value. The bit must be cleared, because
// get_value looks at the inline number first and would go on returning it over the entry. For slot
// 2, held bits 0101 become 0001. The value in force stays the same, so no notice is due.
void BindableObject::move_inline_into(StoreEntry& context) {
  const int slot = inline_slot_of(*context.property);
  if (slot >= 0 && holds_inline(slot)) {
    context.local = rtti::Value(inline_values_[static_cast<std::size_t>(slot)]);
    inline_held_ = static_cast<std::uint8_t>(inline_held_ & ~(1U << slot));
  }
}

// Sets the number, or forgets it when value is empty. The caller must have checked the value and
// made sure the property has no entry; without an entry there is no binding either, hence the null
// binding passed to after_change.
void BindableObject::store_inline(const BindableProperty& property, int slot, std::optional<double> value) {
  auto& held = inline_values_[static_cast<std::size_t>(slot)];
  // The common case, a number in place of a number (the object's own, or a default that all objects
  // share), compares the numbers and boxes them only to tell of a change.
  const double* shared_default =
      property.has_default_creator() ? nullptr : std::get_if<double>(&property.default_value().storage());
  if (value && (holds_inline(slot) || shared_default != nullptr)) {
    // Copied before the write, since held refers to the very element that is overwritten next.
    // With a shared default of 0 and nothing held, storing 0 sets the bit without a notice, while
    // storing 5 tells of a change from 0 to 5.
    const double old_number = holds_inline(slot) ? held : *shared_default;
    held = *value;
    inline_held_ = static_cast<std::uint8_t>(inline_held_ | (1U << slot));
    // NaN equals nothing, itself included, so storing NaN over NaN also tells of a change.
    if (!(old_number == *value)) {
      after_change(*(*inline_properties_)[static_cast<std::size_t>(slot)], rtti::Value(old_number),
                   rtti::Value(*value), nullptr);
    }
    return;
  }
  // Reached when clearing, or when nothing is held and there is no shared number to compare with.
  // The old value must be taken before the bits change.
  rtti::Value old_value = holds_inline(slot) ? rtti::Value(held) : fallback_value(property);
  if (value) {
    held = *value;
    inline_held_ = static_cast<std::uint8_t>(inline_held_ | (1U << slot));
  } else {
    inline_held_ = static_cast<std::uint8_t>(inline_held_ & ~(1U << slot));
  }
  rtti::Value new_value = value ? rtti::Value(*value) : fallback_value(property);
  if (!values_equal(old_value, new_value)) {
    // The property is known to the caller, who holds it for the call.
    after_change(*(*inline_properties_)[static_cast<std::size_t>(slot)], old_value, new_value, nullptr);
  }
}

// The short way for a number that needs no entry. A property without a slot here or with an entry
// goes through set_value_core, and so does a refused number, for which prepare then throws. Any
// binding is kept.
void BindableObject::set_inline_value(const BindablePropertyPtr& property, double value) {
  const int slot = inline_slot_of(*property);
  if (slot < 0 || find_context(*property) != nullptr || !property->accepts(*this, rtti::Value(value))) {
    set_value_core(property, value, false, true);
    return;
  }
  if (holds_inline(slot) && inline_values_[static_cast<std::size_t>(slot)] == value) {
    return;  // no change
  }
  store_inline(*property, slot, value);
}

// Builds a snapshot: changing a returned context's values does not change the store. Entries come
// in the order they were made, sorted through pointers so that the store itself keeps its address
// order.
std::vector<std::shared_ptr<BindablePropertyContext>> BindableObject::store_view() const {
  std::vector<const StoreEntry*> ordered;
  ordered.reserve(entries_.size());
  for (const auto& entry : entries_) {
    ordered.push_back(&entry);
  }
  std::sort(ordered.begin(), ordered.end(),
            [](const StoreEntry* a, const StoreEntry* b) { return a->order < b->order; });
  std::vector<std::shared_ptr<BindablePropertyContext>> out;
  out.reserve(ordered.size() + kInlineSlots);
  for (const StoreEntry* entry : ordered) {
    auto context = std::make_shared<BindablePropertyContext>();
    context->property = entry->property;
    // An object that is its own context is not held by its store (see effective_value).
    context->value = context_is_self_ && entry->property == BindingContextProperty ? rtti::Value()
                                                                                   : effective_value(*entry);
    context->local = entry->local;
    context->from_style = entry->from_style;
    context->binding = entry->binding;
    out.push_back(std::move(context));
  }
  // Inline numbers carry no order of their own, so they follow the entries in slot order.
  for (std::size_t slot = 0; slot < kInlineSlots; ++slot) {
    if (holds_inline(static_cast<int>(slot))) {
      auto context = std::make_shared<BindablePropertyContext>();
      context->property = *(*inline_properties_)[slot];
      context->local = rtti::Value(inline_values_[slot]);
      context->value = *context->local;
      out.push_back(std::move(context));
    }
  }
  return out;
}

rtti::Value BindableObject::get_value(const BindableProperty& property) const {
  if (const int slot = inline_slot_of(property); slot >= 0 && holds_inline(slot)) {
    return inline_values_[static_cast<std::size_t>(slot)];
  }
  if (auto* context = find_context(property)) {
    return effective_value(*context);
  }
  return fallback_value(property);
}

// Points at the stored value to save a copy, or gives null when no such value can be pointed at:
// inline properties, an object that is its own context, an inherited context and defaults made per
// object. Null therefore means "ask get_value", not "unset". A pointer into an entry holds only
// until the store changes.
const rtti::Value* BindableObject::stored_value(const BindableProperty& property) const {
  if (property.inline_slot() >= 0 && inline_slot_of(property) >= 0) {
    return nullptr;
  }
  if (const StoreEntry* context = find_context(property)) {
    if (context->local) {
      return context_is_self_ && context->property == BindingContextProperty ? nullptr : &*context->local;
    }
    if (context->from_style) {
      return &*context->from_style;
    }
  }
  if (&property == BindingContextProperty.get() || property.has_default_creator()) {
    return nullptr;
  }
  return &property.default_value();
}

// An entry counts even if it has just a style value or a binding. This relies on empty entries
// being erased.
bool BindableObject::is_set(const BindableProperty& property) const {
  if (const int slot = inline_slot_of(property); slot >= 0 && holds_inline(slot)) {
    return true;
  }
  return find_context(property) != nullptr;
}

std::optional<rtti::Value> BindableObject::local_value(const BindableProperty& property) const {
  if (const int slot = inline_slot_of(property); slot >= 0 && holds_inline(slot)) {
    return rtti::Value(inline_values_[static_cast<std::size_t>(slot)]);
  }
  const StoreEntry* context = find_context(property);
  if (context == nullptr || !context->local) {
    return std::nullopt;
  }
  // Goes through effective_value so that an object that is its own context is returned rather than
  // the null placeholder.
  return effective_value(*context);
}

// Lists the properties that have an entry or an inline number, in store_view's order; it sets
// nothing.
std::vector<std::shared_ptr<BindableProperty>> BindableObject::set_properties() const {
  std::vector<std::shared_ptr<BindableProperty>> out;
  for (const auto& context : store_view()) {
    out.push_back(context->property);
  }
  return out;
}

// Conversion comes first, so the null check and the property's own check see the value that would
// be stored. Both throw before store is entered, leaving the old value and binding as they were.
rtti::Value BindableObject::prepare(const BindableProperty& property, const rtti::Value& value) {
  rtti::Value converted = convert_value(value, property.value_type());
  if (converted.is_null() && property.value_type().is_value_type()) {
    throw InvalidCastError("property '" + property.name() + "' of '" + property.declaring_type().full_name() +
                           "' needs a value of type '" + property.value_type().full_name() + "', got none");
  }
  if (!property.accepts(*this, converted)) {
    throw std::invalid_argument("property '" + property.name() + "' refuses the value '" +
                                text_of(converted) + "'");
  }
  return converted;
}

void BindableObject::set_value(const std::shared_ptr<BindableProperty>& property, const rtti::Value& value) {
  if (!property) {
    throw ArgumentNullError("property");
  }
  if (property->is_read_only()) {
    throw InvalidOperationError("property '" + property->name() + "' is read-only");
  }
  // Both flags false: a plain set replaces a one-way or one-time binding.
  set_value_core(property, value, false, false);
}

// Does not look at is_read_only; only set_value refuses on that ground. With from_binding the
// binding stays and is not told of the value; with keep_binding it stays and is told.
void BindableObject::set_value_core(const std::shared_ptr<BindableProperty>& property,
                                    const rtti::Value& value, bool from_binding, bool keep_binding) {
  if (!property) {
    throw ArgumentNullError("property");
  }
  store(property, Slot::Local, prepare(*property, value), from_binding, !from_binding && !keep_binding);
}

// Forgets the local value only; a style value or a binding stays, and clearing an unset property
// does nothing.
void BindableObject::clear_value(const std::shared_ptr<BindableProperty>& property) {
  if (!property) {
    throw ArgumentNullError("property");
  }
  if (is_set(*property)) {
    store(property, Slot::Local, std::nullopt, false, false);
  }
}

// A style value under a local one is stored without a notice, since the value in force does not
// change.
void BindableObject::set_style_value(const std::shared_ptr<BindableProperty>& property,
                                     const rtti::Value& value) {
  store(property, Slot::Style, prepare(*property, value), false, false);
}

// Looking for an entry is enough, because inline numbers are always local values.
void BindableObject::clear_style_value(const std::shared_ptr<BindableProperty>& property) {
  if (find_context(*property) != nullptr) {
    store(property, Slot::Style, std::nullopt, false, false);
  }
}

void BindableObject::store(const std::shared_ptr<BindableProperty>& property, Slot slot,
                           std::optional<rtti::Value> value, bool from_binding, bool remove_one_way_binding) {
  // One search of the store serves the whole change: the old value, the entry, and dropping it. Nothing
  // below adds to or drops from the store before the change is told, so the entry stays where it is.
  auto position = position_in(entries_, *property);
  StoreEntry* context = position != entries_.end() && position->key == property.get() ? &*position : nullptr;
  // An inline number can exist only without an entry, so the slot is looked up just in that case.
  const int inline_slot = context == nullptr ? inline_slot_of(*property) : -1;
  if (inline_slot >= 0 && slot == Slot::Local) {
    store_inline(*property, inline_slot, value ? std::optional<double>(value->as<double>()) : std::nullopt);
    return;
  }
  // Taken before anything is written, including the self-context flag that effective_value reads.
  rtti::Value old_value = context != nullptr ? effective_value(*context)
                          : inline_slot >= 0 && holds_inline(inline_slot)
                              ? rtti::Value(inline_values_[static_cast<std::size_t>(inline_slot)])
                              : fallback_value(*property);
  if (context == nullptr) {
    if (!value) {
      return;  // nothing to forget
    }
    if (entries_.empty()) {
      // Most objects come to hold several properties: room for them at once rather than growing one
      // entry at a time.
      entries_.reserve(kFirstEntries);
      position = entries_.begin();
    }
    position = entries_.insert(position, StoreEntry{property.get(), property, {}, {}, {}, next_order_++});
    context = &*position;
    // A style value needs an entry even for an inline property. If 5 is held inline and style 7
    // arrives, the entry gets local 5 and style 7, the value in force stays 5 and no notice
    // follows.
    move_inline_into(*context);
  }
  auto keep_alive = context->binding;  // a handler below may remove the binding
  // Bindings of other modes survive a plain set and are told of the new value below.
  if (remove_one_way_binding && context->binding) {
    auto mode = context->binding->mode();
    if (mode == BindingMode::OneWay || mode == BindingMode::OneTime) {
      context->binding->detach();
      context->binding.reset();
    }
  }
  if (property == BindingContextProperty && slot == Slot::Local) {
    // Clearing leaves value empty, which also resets the flag.
    context_is_self_ = value && value->object_ptr() == this;
    if (context_is_self_) {
      value = rtti::Value();  // held weakly: see effective_value
    }
  }
  (slot == Slot::Local ? context->local : context->from_style) = std::move(value);
  rtti::Value new_value = effective_value(*context);
  // A value that came from the binding is not sent back to it. The bare pointer stays valid
  // through the notice because keep_alive holds the expression.
  BindingExpression* binding = from_binding ? nullptr : context->binding.get();
  // The erase must come before the notice: handlers may insert or erase entries, after which
  // position and context would no longer be valid.
  if (!context->local && !context->from_style && !context->binding) {
    entries_.erase(position);
  }
  // Compares the values in force, not the slots: clearing a local 14 over a style 14 tells nobody.
  if (!values_equal(old_value, new_value)) {
    after_change(property, old_value, new_value, binding);
  }
}

// Keeps the rule that an entry holds at least one of a local value, a style value or a binding,
// after a binding is removed. The value in force is the fallback either way, so no notice is
// needed.
void BindableObject::drop_if_unused(const BindableProperty& property) {
  auto found = position_in(entries_, property);
  if (found == entries_.end() || found->key != &property) {
    return;
  }
  if (found->local || found->from_style || found->binding) {
    return;
  }
  entries_.erase(found);
}

// Tells of a change in a fixed order: the binding, the property's callback, the bindings that
// depend on the context, then the general event. Listeners to that event for a new context thus
// run after the object's bindings were applied again.
void BindableObject::after_change(const std::shared_ptr<BindableProperty>& property,
                                  const rtti::Value& old_value, const rtti::Value& new_value,
                                  BindingExpression* binding) {
  if (binding != nullptr) {
    binding->target_changed(new_value);  // the caller holds the binding
  }
  if (property->changed()) {
    property->changed()(*this, old_value, new_value);
  }
  if (property == BindingContextProperty) {
    binding_context_changed();
  }
  on_property_changed(property->name());
}

void BindableObject::binding_context_changed() {
  // Copy first: applying a binding may change the store. A binding of the context itself resolves
  // against the inherited context, which did not change here. Most objects have one binding at most:
  // the first is held apart from the list, which is made only for more.
  std::shared_ptr<BindingExpression> first;
  std::vector<std::shared_ptr<BindingExpression>> more;
  // With three bindings, the first goes to first and the other two to more. The shared pointers
  // keep each expression alive even if applying an earlier one removes it from the store.
  for (const auto& entry : entries_) {
    if (entry.binding && entry.property != BindingContextProperty) {
      (first ? more.emplace_back() : first) = entry.binding;
    }
  }
  if (first) {
    first->apply();
  }
  for (const auto& binding : more) {
    binding->apply();
  }
  on_binding_context_changed();
  // The context is handed on last, after this object's own bindings have been applied.
  propagate_binding_context();
}

// Takes the context handed down from above. It is recorded even when an own entry hides it, so it
// shows again once that entry is gone.
void BindableObject::set_inherited_binding_context(const rtti::Value& context) {
  rtti::Value old_value = inherited_context();
  const rtti::Object* object = context.object_ptr();
  // An ancestor is held without ownership, since a child owning an object above it could form a
  // cycle. Any other context is kept as a value, and only one of the two fields is in use at a
  // time.
  inherited_ancestor_ = object != nullptr && has_ancestor(object) ? object : nullptr;
  inherited_plain_ = inherited_ancestor_ != nullptr ? rtti::Value() : context;
  if (auto* own = find_context(*BindingContextProperty)) {
    if (own->binding) {
      // A binding on the context itself resolves against the context handed down.
      auto binding = own->binding;
      // The local copy holds the expression, because applying it may change the store; own must
      // not be used afterwards.
      binding->apply();
    }
    // An own entry takes precedence over the inherited context, so the change is not announced
    // here.
    return;
  }
  if (!values_equal(old_value, context)) {
    after_change(BindingContextProperty, old_value, context, nullptr);
  }
}

void BindableObject::set_binding(const std::shared_ptr<BindableProperty>& property,
                                 std::shared_ptr<BindingBase> binding) {
  if (!property) {
    throw ArgumentNullError("property");
  }
  if (!binding) {
    throw ArgumentNullError("binding");
  }
  // Creating the entry also moves an inline number into it, so the old value stays in force until
  // the binding is applied.
  auto& context = context_for(property);
  if (context.binding) {
    context.binding->detach();
  }
  auto expression = std::make_shared<BindingExpression>(std::move(binding), *this, property);
  context.binding = expression;
  // A binding on the context itself cannot use the object's own context as its source, as that is
  // the value it sets; it starts from the inherited one.
  rtti::Value source_context = property == BindingContextProperty ? inherited_context() : binding_context();
  auto* explicit_source = rtti::object_cast<const Binding>(expression->binding().get());
  // With neither a context nor an explicit source the binding waits, and is applied when a context
  // arrives. Applying may change the store, so the context reference is not used after it.
  if (source_context || (explicit_source && explicit_source->source())) {
    expression->apply();
  }
}

// The local value, if any, stays after the binding goes; an entry left with nothing is dropped.
void BindableObject::remove_binding(const BindableProperty& property) {
  if (auto* context = find_context(property); context && context->binding) {
    context->binding->detach();
    context->binding.reset();
    drop_if_unused(property);
  }
}

// Gives the binding as passed to set_binding, not the expression made from it; null when there is
// none.
std::shared_ptr<BindingBase> BindableObject::get_binding(const BindableProperty& property) const {
  auto* context = find_context(property);
  return context && context->binding ? context->binding->binding() : nullptr;
}

void BindableObject::on_property_changed(const std::string& property_name) {
  property_changed_.raise(*this, property_name);
}

// Registration reaches the private store through this friend.
struct BindableObjectAccess {
  // Reflection gets the snapshot, so inline numbers appear in it beside the entries.
  static auto store(const BindableObject& self) { return self.store_view(); }
  static void set_value_core(BindableObject& self, const std::shared_ptr<BindableProperty>& property,
                             const rtti::Value& value, bool from_binding, bool keep_binding) {
    self.set_value_core(property, value, from_binding, keep_binding);
  }
};

PLATFORM_UI_REGISTER(BindablePropertyContext) {
  type.constructor()
      .field("Property", &BindablePropertyContext::property, rtti::Visibility::Public, true)
      .field("Value", &BindablePropertyContext::value);
}

PLATFORM_UI_REGISTER(BindableObject) {
  type.implements<INotifyPropertyChanged>()
      .constructor()
      .field_view("properties_", &BindableObjectAccess::store, rtti::Visibility::Private)
      .static_field("BindingContextProperty", &BindableObject::BindingContextProperty)
      .property("BindingContext", &BindableObject::binding_context, &BindableObject::set_binding_context)
      .method("SetValueCore", &BindableObjectAccess::set_value_core, rtti::Visibility::Private)
      .method("SetValue", [](BindableObject& self, const std::shared_ptr<BindableProperty>& property,
                             const rtti::Value& value) { self.set_value(property, value); })
      .method("GetValue",
              [](const BindableObject& self, const std::shared_ptr<BindableProperty>& property) {
                // A null property reads as a null value here and as not set in IsSet, while
                // ClearValue and SetValue throw for it.
                return property ? self.get_value(*property) : rtti::Value();
              })
      .method("ClearValue",
              [](BindableObject& self, const std::shared_ptr<BindableProperty>& property) {
                self.clear_value(property);
              })
      .method("IsSet", [](const BindableObject& self, const std::shared_ptr<BindableProperty>& property) {
        return property && self.is_set(*property);
      });
}

}  // namespace platform::ui
