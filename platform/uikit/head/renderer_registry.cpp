/*
 * Maps element types to renderer factories, comparing types by address, and picks a factory by
 * walking up an object's chain of base types.
 */
#include "platform/uikit/head/renderer_registry.h"

#include <algorithm>

namespace platform::uikit::head {

RendererRegistry& RendererRegistry::instance() {
  // Constructed on first use, so ExportRenderer objects in other source files can register at
  // start-up whatever the initialization order.
  static RendererRegistry registry;
  return registry;
}

void RendererRegistry::register_renderer(const rtti::Type& element_type, Factory factory) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.element_type == &element_type; });
  if (it != entries_.end()) {
    it->factory = std::move(factory);
    return;
  }
  entries_.push_back(Entry{&element_type, std::move(factory)});
}

const RendererRegistry::Factory* RendererRegistry::find(const rtti::Type& type) const {
  for (const auto& entry : entries_) {
    if (entry.element_type == &type) {
      return &entry.factory;
    }
  }
  return nullptr;
}

std::shared_ptr<VisualElementRenderer> RendererRegistry::create_for(const rtti::Object& object) const {
  // The most derived type is tried first: if an element's own type has no entry but its base and
  // that base's base both do, the nearer base's factory runs.
  for (const rtti::Type* type = &object.runtime_type(); type != nullptr; type = type->base_type()) {
    if (const Factory* factory = find(*type)) {
      return (*factory)();
    }
  }
  return nullptr;
}

}  // namespace platform::uikit::head
