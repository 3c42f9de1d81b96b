#pragma once
// View: a visual element that layouts place: margin, horizontal and vertical layout options and gesture
// recognizers. Grid children carry their row and column as attached properties (see Grid).

#include <memory>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/collections/element_collection.h"
#include "platform/ui/elements/visual_element.h"
#include "platform/ui/values/layout_options.h"
#include "platform/ui/values/thickness.h"
#include "platform/ui/views/gestures.h"

namespace platform::ui {

class View : public VisualElement {
  PLATFORM_RTTI_OBJECT(View)
 public:
  View();
  ~View() override;

  PLATFORM_UI_BINDABLE(Thickness, Margin, margin);
  PLATFORM_UI_BINDABLE(LayoutOptions, HorizontalOptions, horizontal_options);
  PLATFORM_UI_BINDABLE(LayoutOptions, VerticalOptions, vertical_options);
  // The layout options in both directions until set: fill, unless the kind of view says otherwise.
  virtual LayoutOptions default_layout_options() const { return LayoutOptions::Fill; }

  ElementCollection<GestureRecognizer>& gesture_recognizers() { return *gesture_recognizers_ptr(); }
  // Made when first asked for: most views never get a gesture.
  const std::shared_ptr<ElementCollection<GestureRecognizer>>& gesture_recognizers_ptr() const;

 protected:
  void for_each_context_child(const std::function<void(Element&)>& visit) const override;

 private:
  mutable std::shared_ptr<ElementCollection<GestureRecognizer>> gesture_recognizers_;
};

// Places a view in a slot of its layout: the margin comes off the slot, and each direction follows the
// view's layout option (fill takes the slot, a size request notwithstanding; start, centre and end keep
// the measured size, within the slot).
void place_in_slot(View& view, const Rect& slot);
// The size a view asks for within the constraints, its margin included.
Size measure_with_margin(View& view, double width_constraint, double height_constraint);

}  // namespace platform::ui
