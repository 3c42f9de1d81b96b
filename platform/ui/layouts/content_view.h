#pragma once
// ContentView holds one view inside its padding; Frame adds a border, corner radius and shadow;
// ScrollView holds one view that may be longer than the screen.

#include <functional>
#include <memory>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/values/enums.h"
#include "platform/ui/views/view.h"

namespace platform::ui {

class ContentView : public View {
  PLATFORM_RTTI_OBJECT(ContentView)
 public:
  PLATFORM_UI_BINDABLE(std::shared_ptr<View>, Content, content);
  PLATFORM_UI_BINDABLE(Thickness, Padding, padding);

  std::vector<std::shared_ptr<Element>> logical_children() const override;
  void visit_logical_children(const std::function<void(Element&)>& visit) const override;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;
};

class Frame final : public ContentView {
  PLATFORM_RTTI_OBJECT(Frame)
 public:
  // A frame's padding is 20 unless set.
  Frame();

  PLATFORM_UI_BINDABLE(Color, BorderColor, border_color);
  // -1: the head's default rounding.
  PLATFORM_UI_BINDABLE(double, CornerRadius, corner_radius);
  PLATFORM_UI_BINDABLE(bool, HasShadow, has_shadow);
};

class ScrollView final : public View {
  PLATFORM_RTTI_OBJECT(ScrollView)
 public:
  PLATFORM_UI_BINDABLE(std::shared_ptr<View>, Content, content);
  PLATFORM_UI_BINDABLE(ScrollOrientation, Orientation, orientation);
  PLATFORM_UI_BINDABLE(Thickness, Padding, padding);

  std::vector<std::shared_ptr<Element>> logical_children() const override;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;
};

// The change callback of content properties: the old content leaves, the new one gets the owner as
// parent.
void reparent_content(BindableObject& owner, const rtti::Value& old_value, const rtti::Value& new_value);
// The validation of content properties, run before a value is stored: content that is the owner or one
// of its ancestors would make the owner its own ancestor (InvalidOperationError).
bool accepts_content(BindableObject& owner, const rtti::Value& value);

}  // namespace platform::ui
