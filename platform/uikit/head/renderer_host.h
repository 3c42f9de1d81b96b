#pragma once
// The renderers of the elements a head shows: each shown element whose type has a registered renderer
// gets one, once, set to that element; it lives as long as the element and the host.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/ui/elements/element.h"
#include "platform/uikit/head/visual_element_renderer.h"

namespace platform::uikit::head {

class RendererHost {
 public:
  // Gives the element its renderer when its type has one and it has none yet. Elements that are not
  // visual elements, or not held by a shared pointer, get none.
  void attach(ui::Element& element);
  // The element's renderer, or null.
  std::shared_ptr<VisualElementRenderer> renderer_for(const ui::Element& element) const;
  // How many elements that are still alive have a renderer.
  std::size_t size() const;

 private:
  struct Attached {
    const ui::Element* key;
    std::weak_ptr<rtti::Object> element;
    std::shared_ptr<VisualElementRenderer> renderer;
  };
  // Forgets the renderers of elements that went away.
  void prune();

  std::vector<Attached> attached_;
};

}  // namespace platform::uikit::head
