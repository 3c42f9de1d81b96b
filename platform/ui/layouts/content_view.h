#pragma once
// ContentView holds one view inside its padding; Frame adds a border, corner radius and shadow;
// ScrollView holds one view that may be longer than the screen.

#include <memory>

#include "platform/ui/values/enums.h"
#include "platform/ui/views/view.h"

namespace platform::ui {

class ContentView : public View {
  PLATFORM_RTTI_OBJECT(ContentView)
 public:
  static const std::shared_ptr<BindableProperty> ContentProperty;
  static const std::shared_ptr<BindableProperty> PaddingProperty;

  std::shared_ptr<View> content() const { return get<std::shared_ptr<View>>(*ContentProperty); }
  void set_content(std::shared_ptr<View> view) { set_value(ContentProperty, std::move(view)); }
  Thickness padding() const { return get<Thickness>(*PaddingProperty); }
  void set_padding(Thickness value) { set_value(PaddingProperty, value); }

  std::vector<std::shared_ptr<Element>> logical_children() const override;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;
};

class Frame final : public ContentView {
  PLATFORM_RTTI_OBJECT(Frame)
 public:
  static const std::shared_ptr<BindableProperty> BorderColorProperty;
  static const std::shared_ptr<BindableProperty> CornerRadiusProperty;
  static const std::shared_ptr<BindableProperty> HasShadowProperty;

  // A frame's padding is 20 unless set.
  Frame();

  Color border_color() const { return get<Color>(*BorderColorProperty); }
  void set_border_color(Color value) { set_value(BorderColorProperty, value); }
  // -1: the head's default rounding.
  double corner_radius() const { return get<double>(*CornerRadiusProperty); }
  void set_corner_radius(double value) { set_value(CornerRadiusProperty, value); }
  bool has_shadow() const { return get<bool>(*HasShadowProperty); }
  void set_has_shadow(bool value) { set_value(HasShadowProperty, value); }
};

class ScrollView final : public View {
  PLATFORM_RTTI_OBJECT(ScrollView)
 public:
  static const std::shared_ptr<BindableProperty> ContentProperty;
  static const std::shared_ptr<BindableProperty> OrientationProperty;
  static const std::shared_ptr<BindableProperty> PaddingProperty;

  std::shared_ptr<View> content() const { return get<std::shared_ptr<View>>(*ContentProperty); }
  void set_content(std::shared_ptr<View> view) { set_value(ContentProperty, std::move(view)); }
  ScrollOrientation orientation() const { return get<ScrollOrientation>(*OrientationProperty); }
  void set_orientation(ScrollOrientation value) { set_value(OrientationProperty, value); }
  Thickness padding() const { return get<Thickness>(*PaddingProperty); }
  void set_padding(Thickness value) { set_value(PaddingProperty, value); }

  std::vector<std::shared_ptr<Element>> logical_children() const override;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;
};

// The change callback of content properties: the old content leaves, the new one gets the owner as
// parent.
void reparent_content(BindableObject& owner, const rtti::Value& old_value, const rtti::Value& new_value);

}  // namespace platform::ui
