#include "platform/ui/layouts/layout.h"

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
