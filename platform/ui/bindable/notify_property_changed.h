#pragma once
// The property-change notification that bindings listen to: an object raises it with the name of a
// property whose value changed. View models implement it; every bindable object does too.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/ui/core/event_args.h"

namespace platform::ui {

using PropertyChangedHandler =
    std::function<void(rtti::Object& sender, const PropertyChangedEventArgs& args)>;
// Handlers are identified by their pointer: unsubscribing needs the pointer that subscribed.
using PropertyChangedHandlerPtr = std::shared_ptr<const PropertyChangedHandler>;

class INotifyPropertyChanged {
 public:
  virtual ~INotifyPropertyChanged() = default;
  virtual void add_property_changed(PropertyChangedHandlerPtr handler) = 0;
  virtual void remove_property_changed(const PropertyChangedHandlerPtr& handler) = 0;
};

// A ready-made list of property-changed handlers for classes that implement the interface.
class PropertyChangedHandlers {
 public:
  void add(PropertyChangedHandlerPtr handler);
  void remove(const PropertyChangedHandlerPtr& handler);
  bool empty() const;
  // Calls the handlers subscribed when the raise started.
  void raise(rtti::Object& sender, const std::string& property_name) const;

 private:
  // The list to change, under the lock: changed in place unless a raise still holds it, copied then.
  std::vector<PropertyChangedHandlerPtr>& writable();

  mutable std::mutex mutex_;
  std::shared_ptr<std::vector<PropertyChangedHandlerPtr>> handlers_;
  // How many handlers the list holds: most objects have no listener, and a raise then takes no lock.
  std::atomic<std::size_t> count_ = 0;
};

}  // namespace platform::ui
