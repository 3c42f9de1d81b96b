/*
 * Maps names to elements without owning them. An entry normally holds a weak pointer; an element
 * that has no shared owner at registration, for example inside its constructor, is held by plain
 * pointer instead. Both look-ups check for the plain pointer first, and a missing name gives null.
 */
#include "platform/ui/elements/name_scope.h"

#include <stdexcept>

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {

const BindablePropertyPtr NameScope::NameScopeProperty =
    attached<NameScope, std::shared_ptr<NameScope>>("NameScope", nullptr);

void NameScope::register_name(const std::string& name, rtti::Object& element) {
  if (name.empty()) {
    throw std::invalid_argument("an element name cannot be empty");
  }
  // A name stays taken after its element is gone, because the entry remains until unregister_name
  // removes it.
  if (names_.contains(name)) {
    throw InvalidOperationError("the name '" + name + "' is already in use in this name scope");
  }
  Entry entry;
  entry.weak = element.weak_from_this();
  if (entry.weak.expired()) {
    entry.raw = &element;
  }
  names_.emplace(name, entry);
}

void NameScope::unregister_name(const std::string& name) {
  names_.erase(name);
}

rtti::Object* NameScope::find_object(std::string_view name) const {
  auto it = names_.find(name);
  if (it == names_.end()) {
    return nullptr;
  }
  if (it->second.raw != nullptr) {
    // Also works while the element is still being constructed, when find_by_name can only give
    // null.
    return it->second.raw;
  }
  return it->second.weak.lock().get();
}

rtti::ObjectPtr NameScope::find_by_name(std::string_view name) const {
  auto it = names_.find(name);
  if (it == names_.end()) {
    return nullptr;
  }
  if (it->second.raw != nullptr) {
    // Asks the element for its shared owner at each look-up, so an entry made during construction
    // resolves once such an owner exists.
    return it->second.raw->weak_from_this().lock();
  }
  return it->second.weak.lock();
}

PLATFORM_UI_REGISTER(NameScope) {
  type.constructor()
      .method("RegisterName",
              [](NameScope& scope, const std::string& name, const rtti::ObjectPtr& element) {
                // register_name takes a reference, so a null from a run-time caller has to be
                // caught before the dereference.
                if (!element) {
                  throw ArgumentNullError("element");
                }
                scope.register_name(name, *element);
              })
      .method("UnregisterName", &NameScope::unregister_name)
      .method("FindByName",
              [](const NameScope& scope, const std::string& name) { return scope.find_by_name(name); });
}

}  // namespace platform::ui
