#include "platform/ui/layouts/layout.h"

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/content_property_attribute.h"

namespace platform::ui {

const BindablePropertyPtr Layout::PaddingProperty = bindable<Layout, Thickness>("Padding", Thickness());

Layout::Layout() : children_(std::make_shared<ElementCollection<View>>(*this)) {}
Layout::~Layout() = default;

std::vector<std::shared_ptr<Element>> Layout::logical_children() const {
  std::vector<std::shared_ptr<Element>> out;
  for (const auto& child : children_->to_vector()) {
    out.push_back(child);
  }
  return out;
}

std::vector<std::shared_ptr<View>> Layout::visible_children() const {
  std::vector<std::shared_ptr<View>> out;
  for (const auto& child : children_->to_vector()) {
    if (child && child->is_visible()) {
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
