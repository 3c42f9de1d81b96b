/*
 * Ties a renderer to one element at a time through a property-changed handler. SetElement moves
 * the handler from the old element to the new one and then reports both to OnElementSet. From then
 * on the handler forwards changes to OnElementPropertyChange, either directly or by way of the
 * main loop.
 */
#include "platform/uikit/head/visual_element_renderer.h"

#include <string>

#include "platform/tasks/main_loop.h"

namespace platform::uikit::head {

VisualElementRenderer::~VisualElementRenderer() {
  stop_following();
}

void VisualElementRenderer::SetElement(std::shared_ptr<ui::VisualElement> element) {
  auto old_element = element_.lock();
  // Setting the same element again, or null over null, runs no hook.
  if (old_element == element) {
    return;
  }
  // Must precede the assignment to element_, since the old handler is removed through it.
  stop_following();
  element_ = element;
  if (element) {
    follow(element);
  }
  OnElementSet(ElementChangedEventArgs{std::move(old_element), std::move(element)});
}

void VisualElementRenderer::follow(const std::shared_ptr<ui::VisualElement>& element) {
  // Empty unless a shared pointer already owns the renderer, in which case no change would arrive;
  // SetElement therefore must not be called from a constructor.
  std::weak_ptr<VisualElementRenderer> weak = weak_from_this();
  handler_ = std::make_shared<const ui::PropertyChangedHandler>(
      [weak](rtti::Object& sender, const ui::PropertyChangedEventArgs& args) {
        // When current() gives no loop, the change is handled at once on the calling thread.
        if (tasks::MainLoop::current() == nullptr || tasks::MainLoop::on_main_thread()) {
          if (auto self = weak.lock()) {
            self->OnElementPropertyChange(sender, args);
          }
          return;
        }
        // Off the main thread: the change reaches the renderer on the main thread, if both the renderer
        // and the sender are still there by then.
        std::weak_ptr<rtti::Object> weak_sender = sender.weak_from_this();
        // The name is captured by value because args belongs to the notifying call, which may be
        // over when this runs.
        tasks::post_to_main([weak, weak_sender, name = args.property_name()] {
          auto self = weak.lock();
          auto sender_now = weak_sender.lock();
          if (self && sender_now) {
            self->OnElementPropertyChange(*sender_now, ui::PropertyChangedEventArgs(name));
          }
        });
      });
  element->add_property_changed(handler_);
}

void VisualElementRenderer::stop_following() {
  if (!handler_) {
    return;
  }
  if (auto element = element_.lock()) {
    element->remove_property_changed(handler_);
  }
  handler_.reset();
}

}  // namespace platform::uikit::head
