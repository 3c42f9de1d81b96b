/*
 * Maps service interfaces to registered implementation types and creates their objects on demand.
 * One locked list holds the types in registration order along with the shared instance of each,
 * and get takes the first type assignable to the interface. The lock is dropped while a
 * constructor runs, so get searches the list again before it stores a shared instance.
 */
#include "platform/ui/services/dependency_service.h"

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {
namespace {

struct Registration {
  const rtti::Type* type;
  // Null until the first GlobalInstance request; a NewInstance request neither reads nor fills it.
  rtti::ObjectPtr global;
};

struct Locator {
  std::mutex mutex;
  std::vector<Registration> registrations;
};

Locator& locator() {
  static Locator instance;
  return instance;
}

}  // namespace

void DependencyService::register_type(const rtti::Type& implementation) {
  if (implementation.parameterless_constructor() == nullptr) {
    throw InvalidOperationError("'" + implementation.full_name() +
                                "' has no parameterless constructor to register");
  }
  auto& registry = locator();
  std::lock_guard lock(registry.mutex);
  // Registering a type twice keeps the first entry, along with its place in the order and any
  // shared instance.
  for (const auto& registration : registry.registrations) {
    if (registration.type == &implementation) {
      return;
    }
  }
  registry.registrations.push_back({&implementation, nullptr});
}

rtti::ObjectPtr DependencyService::get(const rtti::Type& interface_type, DependencyFetchTarget target) {
  auto& registry = locator();
  std::unique_lock lock(registry.mutex);
  for (auto& registration : registry.registrations) {
    if (!interface_type.is_assignable_from(*registration.type)) {
      continue;
    }
    if (target == DependencyFetchTarget::GlobalInstance && registration.global) {
      return registration.global;
    }
    // The type pointer is copied because the registration reference may dangle once the lock is
    // released: another registration can make the vector reallocate.
    const rtti::Type* type = registration.type;
    lock.unlock();  // the constructor may use the locator
    auto made = type->create_instance().object();
    lock.lock();
    if (target == DependencyFetchTarget::NewInstance) {
      return made;
    }
    for (auto& again : registry.registrations) {
      if (again.type == type) {
        // If two threads both construct the first instance, the one that relocks first stores its
        // object; the other finds it here, returns it and drops its own.
        if (!again.global) {
          again.global = made;
        }
        return again.global;
      }
    }
    // Reached when the registration vanished during construction, as after reset; the caller still
    // gets its object, but it is not shared.
    return made;
  }
  return nullptr;
}

void DependencyService::reset() {
  auto& registry = locator();
  std::lock_guard lock(registry.mutex);
  registry.registrations.clear();
}

PLATFORM_UI_REGISTER(DependencyFetchTarget) {}

PLATFORM_UI_REGISTER(DependencyService) {
  type.static_method("Register",
                     [](const rtti::Type* implementation) {
                       if (implementation == nullptr) {
                         throw ArgumentNullError("implementation");
                       }
                       DependencyService::register_type(*implementation);
                     })
      .static_method("Get", [](const rtti::Type* interface_type, DependencyFetchTarget target) {
        return interface_type != nullptr ? DependencyService::get(*interface_type, target) : nullptr;
      });
}

}  // namespace platform::ui
