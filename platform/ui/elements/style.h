#pragma once
// Style: values for properties of elements of one target type. A keyed style applies where an element's
// Style names it; an implicit style (added to a dictionary without a key) applies to elements of exactly
// its target type that set no style of their own. A style's setters hold the values they were given
// when the style was built; a based-on style's setters come first, the style's own override them.
// Values set on the element itself win over every style value.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/bindable/bindable_object.h"
#include "platform/ui/collections/observable_collection.h"

namespace platform::ui {

class Setter final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(Setter)
 public:
  Setter() = default;
  Setter(std::shared_ptr<BindableProperty> property, rtti::Value value)
      : property_(std::move(property)), value_(std::move(value)) {}

  const std::shared_ptr<BindableProperty>& property() const { return property_; }
  void set_property(std::shared_ptr<BindableProperty> property);
  const rtti::Value& value() const { return value_; }
  void set_value(rtti::Value value);

  // Raised when the property or the value changes (the styles that hold the setter forget what they
  // worked out from it).
  Event<EventArgs> changed;

 private:
  std::shared_ptr<BindableProperty> property_;
  rtti::Value value_;
};

class Style final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(Style)
 public:
  using SetterValues = std::vector<std::pair<std::shared_ptr<BindableProperty>, rtti::Value>>;

  explicit Style(const rtti::Type& target_type);
  // ArgumentNullError for none.
  explicit Style(const rtti::Type* target_type);

  const rtti::Type& target_type() const { return *target_type_; }
  // The most styles one style may be based on, in a chain: far more than any page needs, and few enough
  // that applying a style stays cheap.
  static constexpr int kMostBasedOn = 64;

  const std::shared_ptr<Style>& based_on() const { return based_on_; }
  // InvalidOperationError when the style would be based on itself or on a chain longer than kMostBasedOn.
  void set_based_on(std::shared_ptr<Style> style);
  ObservableCollection<Setter>& setters() { return *setters_; }
  const std::shared_ptr<ObservableCollection<Setter>>& setters_collection() const { return setters_; }
  // Adds a setter; a convenience for code that builds styles.
  Style& add_setter(std::shared_ptr<BindableProperty> property, rtti::Value value);

  // The (property, value) pairs in force, one per property: based-on first, own setters overriding. Worked
  // out once and shared by every element the style applies to, until a setter, the setters or the
  // based-on style change.
  const SetterValues& effective_setters() const;
  // How many times effective_setters() worked the pairs out (the others reused them).
  std::uint64_t effective_setter_builds() const { return builds_; }
  void apply_to(BindableObject& target) const;
  void unapply_from(BindableObject& target) const;

 private:
  std::shared_ptr<const SetterValues> shared_effective_setters() const;
  void watch_setters();
  void setters_changed() { effective_.reset(); }

  const rtti::Type* target_type_;
  std::shared_ptr<Style> based_on_;
  std::shared_ptr<ObservableCollection<Setter>> setters_;
  ScopedSubscription<NotifyCollectionChangedEventArgs> setters_watch_;
  std::vector<ScopedSubscription<EventArgs>> setter_watches_;
  // The pairs in force, and the build of the based-on style's pairs they were worked out from.
  mutable std::shared_ptr<const SetterValues> effective_;
  mutable std::uint64_t based_on_build_ = 0;
  mutable std::uint64_t builds_ = 0;
};

}  // namespace platform::ui
