#pragma once
// BindableProperty: the static descriptor of a property whose values a bindable object stores: name,
// value type, declaring type, default value, default binding mode and a change callback. Attached
// properties are declared by one type and set on objects of any type.

#include <functional>
#include <memory>
#include <string>

#include "platform/rtti/rtti.h"
#include "platform/ui/bindable/binding_mode.h"

namespace platform::ui {

class BindableObject;

// Runs after the value in force changed, with the old and the new value.
using BindablePropertyChanged =
    std::function<void(BindableObject& bindable, const rtti::Value& old_value, const rtti::Value& new_value)>;

struct BindablePropertyOptions {
  BindingMode default_binding_mode = BindingMode::OneWay;
  BindablePropertyChanged changed;
  bool attached = false;
  // Only the owning object may set it (through set_value_core); set_value refuses.
  bool read_only = false;
  // Answers false for a value the property refuses (set_value then fails with std::invalid_argument).
  std::function<bool(BindableObject& bindable, const rtti::Value& value)> validate;
  // Gives the default for one object, when it differs by object kind (a frame's padding).
  std::function<rtti::Value(const BindableObject& bindable)> default_creator;
  // For a number that changes very often (the bounds a layout pass gives): the slot in which an object
  // that keeps such values in plain members holds its own value; -1 keeps it in the store as usual.
  int inline_slot = -1;

  BindablePropertyOptions& with_mode(BindingMode mode) {
    default_binding_mode = mode;
    return *this;
  }
  BindablePropertyOptions& with_changed(BindablePropertyChanged callback) {
    changed = std::move(callback);
    return *this;
  }
  BindablePropertyOptions& with_read_only(bool value) {
    read_only = value;
    return *this;
  }
  BindablePropertyOptions& with_validate(std::function<bool(BindableObject&, const rtti::Value&)> test) {
    validate = std::move(test);
    return *this;
  }
  BindablePropertyOptions& with_inline_slot(int slot) {
    inline_slot = slot;
    return *this;
  }
  BindablePropertyOptions& with_default_creator(std::function<rtti::Value(const BindableObject&)> creator) {
    default_creator = std::move(creator);
    return *this;
  }
};

class BindableProperty final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(BindableProperty)
 public:
  using Changed = BindablePropertyChanged;
  using Options = BindablePropertyOptions;

  static std::shared_ptr<BindableProperty> create(std::string name, const rtti::Type& value_type,
                                                  const rtti::Type& declaring_type, rtti::Value default_value,
                                                  Options options = {});
  static std::shared_ptr<BindableProperty> create_attached(std::string name, const rtti::Type& value_type,
                                                           const rtti::Type& declaring_type,
                                                           rtti::Value default_value, Options options = {});

  // Typed forms: V is the value type, Declaring the declaring class.
  template <class V, class Declaring>
  static std::shared_ptr<BindableProperty> create(std::string name, V default_value, Options options = {}) {
    return create(std::move(name), rtti::type_of<V>(), rtti::type_of<Declaring>(),
                  rtti::Value(std::move(default_value)), std::move(options));
  }
  template <class V, class Declaring>
  static std::shared_ptr<BindableProperty> create_attached(std::string name, V default_value,
                                                           Options options = {}) {
    options.attached = true;
    return create<V, Declaring>(std::move(name), std::move(default_value), std::move(options));
  }

  BindableProperty(std::string name, const rtti::Type& value_type, const rtti::Type& declaring_type,
                   rtti::Value default_value, Options options);

  const std::string& name() const { return name_; }
  const rtti::Type& value_type() const { return *value_type_; }
  const rtti::Type& declaring_type() const { return *declaring_type_; }
  const rtti::Value& default_value() const { return default_value_; }
  // The default for this object: the default creator's answer, or the default value.
  rtti::Value default_for(const BindableObject& bindable) const {
    return options_.default_creator ? options_.default_creator(bindable) : default_value_;
  }
  BindingMode default_binding_mode() const { return options_.default_binding_mode; }
  const Changed& changed() const { return options_.changed; }
  bool has_default_creator() const { return static_cast<bool>(options_.default_creator); }
  bool is_attached() const { return options_.attached; }
  bool is_read_only() const { return options_.read_only; }
  int inline_slot() const { return options_.inline_slot; }
  bool accepts(BindableObject& bindable, const rtti::Value& value) const {
    return !options_.validate || options_.validate(bindable, value);
  }

 private:
  std::string name_;
  const rtti::Type* value_type_;
  const rtti::Type* declaring_type_;
  rtti::Value default_value_;
  Options options_;
};

using BindablePropertyPtr = std::shared_ptr<BindableProperty>;

}  // namespace platform::ui
