/*
 * Provides an observable object for tests, whose setters share one private helper that stores the
 * value and tells the handlers which property changed.
 */
#pragma once
// Small view models for the toolkit's tests: registered objects that notify property changes.

#include <memory>
#include <string>

#include "platform/ui/bindable/notify_property_changed.h"

namespace platform::ui::testing {

class Person : public rtti::Object, public INotifyPropertyChanged {
  PLATFORM_RTTI_OBJECT(Person)
 public:
  const std::string& name() const { return name_; }
  // The text passed on must equal the name the property is registered under, since listeners know
  // it by that name.
  void set_name(std::string value) { set(name_, std::move(value), "Name"); }
  double count() const { return count_; }
  void set_count(double value) { set(count_, value, "Count"); }
  bool is_busy() const { return busy_; }
  void set_is_busy(bool value) { set(busy_, value, "IsBusy"); }
  std::shared_ptr<Person> partner() const { return partner_; }
  void set_partner(std::shared_ptr<Person> value) { set(partner_, std::move(value), "Partner"); }

  void add_property_changed(PropertyChangedHandlerPtr handler) override { handlers_.add(std::move(handler)); }
  void remove_property_changed(const PropertyChangedHandlerPtr& handler) override {
    handlers_.remove(handler);
  }
  bool has_subscribers() const { return !handlers_.empty(); }

 private:
  template <class T>
  void set(T& field, T value, const std::string& name) {
    // An equal value raises nothing, which keeps bindings that write back from going round in
    // circles. The field is stored before the notice, so a handler that reads the property sees
    // the new value.
    if (field != value) {
      field = std::move(value);
      handlers_.raise(*this, name);
    }
  }

  std::string name_;
  double count_ = 0.0;
  bool busy_ = false;
  std::shared_ptr<Person> partner_;
  PropertyChangedHandlers handlers_;
};

}  // namespace platform::ui::testing
