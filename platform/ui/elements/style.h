#pragma once
// Style: values for properties of elements of one target type. A keyed style applies where an element's
// Style names it; an implicit style (added to a dictionary without a key) applies to elements of exactly
// its target type that set no style of their own. A style's setters hold the values they were given
// when the style was built; a based-on style's setters come first, the style's own override them.
// Values set on the element itself win over every style value.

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
  void set_property(std::shared_ptr<BindableProperty> property) { property_ = std::move(property); }
  const rtti::Value& value() const { return value_; }
  void set_value(rtti::Value value) { value_ = std::move(value); }

 private:
  std::shared_ptr<BindableProperty> property_;
  rtti::Value value_;
};

class Style final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(Style)
 public:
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

  // The (property, value) pairs in force: based-on first, own setters overriding.
  std::vector<std::pair<std::shared_ptr<BindableProperty>, rtti::Value>> effective_setters() const;
  void apply_to(BindableObject& target) const;
  void unapply_from(BindableObject& target) const;

 private:
  const rtti::Type* target_type_;
  std::shared_ptr<Style> based_on_;
  std::shared_ptr<ObservableCollection<Setter>> setters_;
};

}  // namespace platform::ui
