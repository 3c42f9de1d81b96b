/*
 * Pairs elements with their renderers in a list searched from the front. An entry holds its
 * element weakly and its renderer strongly, so it can outlast the element until the next attach
 * prunes it. Lookups and counts skip such entries in the meantime.
 */
#include "platform/uikit/head/renderer_host.h"

#include <algorithm>

#include "platform/uikit/head/renderer_registry.h"

namespace platform::uikit::head {

void RendererHost::attach(ui::Element& element) {
  prune();
  if (renderer_for(element)) {
    return;
  }
  auto visual = std::dynamic_pointer_cast<ui::VisualElement>(element.weak_from_this().lock());
  if (!visual) {
    return;
  }
  auto renderer = RendererRegistry::instance().create_for(*visual);
  if (!renderer) {
    return;
  }
  // Listed before SetElement, so renderer_for already finds the renderer while OnElementSet runs.
  attached_.push_back(Attached{&element, visual, renderer});
  renderer->SetElement(std::move(visual));
}

std::shared_ptr<VisualElementRenderer> RendererHost::renderer_for(const ui::Element& element) const {
  for (const auto& entry : attached_) {
    // The address alone is not enough: a new element may be allocated where a dead one was, and
    // the expiry check rejects the old entry.
    if (entry.key == &element && !entry.element.expired()) {
      return entry.renderer;
    }
  }
  return nullptr;
}

std::size_t RendererHost::size() const {
  return static_cast<std::size_t>(std::count_if(attached_.begin(), attached_.end(),
                                                [](const Attached& a) { return !a.element.expired(); }));
}

void RendererHost::prune() {
  std::erase_if(attached_, [](const Attached& a) { return a.element.expired(); });
}

}  // namespace platform::uikit::head
