#include "platform/ui/layouts/layout.h"

#include <array>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/content_property_attribute.h"

namespace platform::ui {

const BindablePropertyPtr Layout::PaddingProperty = bindable<Layout, Thickness>("Padding", Thickness());

Layout::Layout() : children_(std::make_shared<ElementCollection<View>>(*this)) {}
Layout::~Layout() = default;

std::vector<std::shared_ptr<Element>> Layout::logical_children() const {
  // Straight from the stored items: each pass over the tree asks for these.
  const auto& items = children_->items();
  std::vector<std::shared_ptr<Element>> out;
  out.reserve(items.size());
  for (const auto& item : items) {
    out.push_back(item.as<std::shared_ptr<View>>());
  }
  return out;
}

void Layout::visit_logical_children(const std::function<void(Element&)>& visit) const {
  // Walks of the tree (resources, binding contexts) visit every layout, most with a few children: those
  // are held on the stack rather than in a list made for the walk.
  constexpr std::size_t kHeldInPlace = 8;
  const auto& items = children_->items();
  if (items.size() > kHeldInPlace) {
    View::visit_logical_children(visit);
    return;
  }
  std::array<std::shared_ptr<Element>, kHeldInPlace> held;
  std::size_t count = 0;
  for (const auto& item : items) {
    held[count++] = item.as<std::shared_ptr<View>>();
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (held[i]) {
      visit(*held[i]);
    }
  }
}

std::vector<View*> Layout::visible_children() const {
  const auto& items = children_->items();
  std::vector<View*> out;
  out.reserve(items.size());
  for (const auto& item : items) {
    auto* child = rtti::object_cast<View>(item.object_ptr());
    if (child != nullptr && child->is_visible()) {
      out.push_back(child);
    }
  }
  return out;
}

using ViewCollection = ElementCollection<View>;
PLATFORM_UI_REGISTER_ELEMENT_COLLECTION(ViewCollection, "Platform.Ui.ElementCollection<Platform.Ui.View>",
                                        "Platform.Ui")

PLATFORM_UI_REGISTER(Layout) {
  PLATFORM_UI_CONTENT_PROPERTY("Children");
  type.base<View>().property("Children", &Layout::children_ptr);
}

}  // namespace platform::ui
