#pragma once
// DependencyService: the service locator. Implementations register by their run-time type (which must
// implement the service interface through run-time type information and have a parameterless
// constructor); a service is asked for by its interface type and answered with the shared (global)
// instance, made on first request, or a new instance each time.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/rtti/rtti.h"

namespace platform::ui {

enum class DependencyFetchTarget { GlobalInstance = 0, NewInstance = 1 };

class DependencyService final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(DependencyService)
 public:
  // InvalidOperationError when the type has no parameterless constructor.
  static void register_type(const rtti::Type& implementation);
  // The first registered implementation that the interface accepts; none when there is none.
  static rtti::ObjectPtr get(const rtti::Type& interface_type,
                             DependencyFetchTarget target = DependencyFetchTarget::GlobalInstance);
  // Forgets every registration and instance (a test starting afresh).
  static void reset();

  template <class Implementation>
  static void register_type() {
    register_type(rtti::type_of<Implementation>());
  }
  template <class Interface>
  static std::shared_ptr<Interface> get(
      DependencyFetchTarget target = DependencyFetchTarget::GlobalInstance) {
    return std::dynamic_pointer_cast<Interface>(get(rtti::type_of<Interface>(), target));
  }
};

}  // namespace platform::ui
