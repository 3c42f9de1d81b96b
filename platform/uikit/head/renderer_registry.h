#pragma once
// Which renderer draws which element type. A head asks for a renderer of an element; the element's own
// type, or else its nearest base type with a registration, decides.

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtti/rtti.h"
#include "platform/uikit/head/visual_element_renderer.h"

namespace platform::uikit::head {

class RendererRegistry {
 public:
  using Factory = std::function<std::shared_ptr<VisualElementRenderer>()>;

  static RendererRegistry& instance();

  // A second registration for the same element type replaces the first.
  void register_renderer(const rtti::Type& element_type, Factory factory);
  // A new renderer for the object's type or its nearest registered base type; null when none has one.
  std::shared_ptr<VisualElementRenderer> create_for(const rtti::Object& object) const;

 private:
  RendererRegistry() = default;
  const Factory* find(const rtti::Type& type) const;

  struct Entry {
    const rtti::Type* element_type;
    Factory factory;
  };
  std::vector<Entry> entries_;
};

// Registers TRenderer as the renderer of TElement at start-up:
// `static const ExportRenderer<MyEntry, MyEntryRenderer> exported;`
template <class TElement, class TRenderer>
struct ExportRenderer {
  ExportRenderer() {
    RendererRegistry::instance().register_renderer(rtti::type_of<TElement>(),
                                                   [] { return std::make_shared<TRenderer>(); });
  }
};

}  // namespace platform::uikit::head
