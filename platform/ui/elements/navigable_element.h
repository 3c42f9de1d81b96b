#pragma once
// NavigableElement: an element with navigation and a style. The style in force is the element's own
// Style, or else the implicit style for exactly its type found in the resources above it.

#include <memory>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/elements/style.h"
#include "platform/ui/pages/navigation.h"

namespace platform::ui {

class NavigableElement : public Element {
  PLATFORM_RTTI_OBJECT(NavigableElement)
 public:
  NavigableElement();

  Navigation& navigation() const { return *navigation_ptr(); }
  // Made when first asked for: most elements never navigate.
  const std::shared_ptr<Navigation>& navigation_ptr() const;

  PLATFORM_UI_BINDABLE(std::shared_ptr<Style>, Style, style);
  // InvalidOperationError (std::invalid_argument) when the element is not of the style's target type.
  // The implicit style in force (none when the element has its own style or none was found).
  const std::shared_ptr<Style>& implicit_style() const { return implicit_style_; }

 protected:
  void resources_changed() override;

 private:
  static void style_changed(BindableObject& bindable, const rtti::Value& old_value,
                            const rtti::Value& new_value);
  void switch_style(const std::shared_ptr<Style>& from, const std::shared_ptr<Style>& to);

  mutable std::shared_ptr<Navigation> navigation_;
  std::shared_ptr<Style> implicit_style_;
};

}  // namespace platform::ui
