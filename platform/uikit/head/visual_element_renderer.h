#pragma once
// The base of every renderer: a native view that draws one toolkit element. It follows the element's
// property changes and hands each one to OnElementPropertyChange on the main thread, whichever thread
// changed the property. Renderers are always held by a shared pointer (the registry makes them so).

#include <memory>

#include "platform/ui/bindable/notify_property_changed.h"
#include "platform/ui/elements/visual_element.h"
#include "platform/uikit/ui_view.h"

namespace platform::uikit::head {

// The element a renderer drew before and the one it draws now (either may be null).
struct ElementChangedEventArgs {
  std::shared_ptr<ui::VisualElement> old_element;
  std::shared_ptr<ui::VisualElement> new_element;
};

class VisualElementRenderer : public UIView, public std::enable_shared_from_this<VisualElementRenderer> {
 public:
  VisualElementRenderer() = default;
  ~VisualElementRenderer() override;
  VisualElementRenderer(const VisualElementRenderer&) = delete;
  VisualElementRenderer& operator=(const VisualElementRenderer&) = delete;

  // The element drawn; the renderer does not keep it alive.
  std::shared_ptr<ui::VisualElement> Element() const { return element_.lock(); }
  // Draws `element` from now on (null: nothing): follows its property changes, then runs OnElementSet.
  void SetElement(std::shared_ptr<ui::VisualElement> element);

 protected:
  // The element changed. Overrides call the base first.
  virtual void OnElementSet(const ElementChangedEventArgs& /*args*/) {}
  // A property of the element changed; always runs on the main thread. Overrides call the base first.
  virtual void OnElementPropertyChange(rtti::Object& /*sender*/,
                                       const ui::PropertyChangedEventArgs& /*args*/) {}

 private:
  void follow(const std::shared_ptr<ui::VisualElement>& element);
  void stop_following();

  std::weak_ptr<ui::VisualElement> element_;
  ui::PropertyChangedHandlerPtr handler_;
};

// A renderer whose element is a TElement and whose native view is a TNativeView (its control).
template <class TElement, class TNativeView>
class ViewRenderer : public VisualElementRenderer {
 public:
  std::shared_ptr<TElement> Element() const {
    return std::dynamic_pointer_cast<TElement>(VisualElementRenderer::Element());
  }
  // The native control; null until the renderer makes it.
  const std::shared_ptr<TNativeView>& control() const { return control_; }

 protected:
  void set_native_control(std::shared_ptr<TNativeView> control) { control_ = std::move(control); }

 private:
  std::shared_ptr<TNativeView> control_;
};

}  // namespace platform::uikit::head
