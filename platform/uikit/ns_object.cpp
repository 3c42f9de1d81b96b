/*
 * Keeps exported class names with their factories in order of first registration. NativeExport
 * objects fill the list, and UIApplicationMain later creates the application delegate from it by
 * name.
 */
#include "platform/uikit/ns_object.h"

#include <algorithm>

namespace platform::uikit {

NativeClassRegistry& NativeClassRegistry::instance() {
  // Constructed on first use, so exports in other source files can register before main whatever
  // their initialization order.
  static NativeClassRegistry registry;
  return registry;
}

void NativeClassRegistry::register_class(std::string name, Factory factory) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  if (it != entries_.end()) {
    // Replacing in place keeps names unique and leaves the name at its old position in names().
    it->factory = std::move(factory);
    return;
  }
  entries_.push_back(Entry{std::move(name), std::move(factory)});
}

std::shared_ptr<NSObject> NativeClassRegistry::create(std::string_view name) const {
  for (const auto& entry : entries_) {
    if (entry.name == name) {
      return entry.factory();
    }
  }
  return nullptr;
}

bool NativeClassRegistry::contains(std::string_view name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

std::vector<std::string> NativeClassRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& entry : entries_) {
    out.push_back(entry.name);
  }
  return out;
}

}  // namespace platform::uikit
