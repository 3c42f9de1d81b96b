/*
 * Postpones the resource refresh of chosen elements and later runs it, down the logical tree, for
 * those marked Wanted in the meantime. Call hold for each element, then finish; destruction
 * without finish just drops the marks. The elements are kept as raw pointers and must outlive the
 * hold.
 */
#include "platform/ui/elements/resource_refresh_hold.h"

#include "platform/ui/elements/element.h"

namespace platform::ui {

ResourceRefreshHold::~ResourceRefreshHold() {
  release();
}

void ResourceRefreshHold::hold(Element& element) {
  // An element already held, here or by another hold, is not taken again.
  if (element.held_refresh_ == Element::HeldRefresh::None) {
    element.held_refresh_ = Element::HeldRefresh::Held;
    held_.push_back(&element);
  }
}

void ResourceRefreshHold::finish(const FailureHandler& failed_at) {
  // A refresh that one of these starts (a style that sets content) runs at once, as it would unheld.
  for (Element* element : held_) {
    element->held_refresh_ = element->held_refresh_ == Element::HeldRefresh::Wanted
                                 ? Element::HeldRefresh::Pending
                                 : Element::HeldRefresh::None;
  }
  for (Element* element : held_) {
    // If a parent and its child are both Pending, the parent's refresh resets the child to None,
    // so the child is skipped here.
    if (element->held_refresh_ == Element::HeldRefresh::Pending) {
      refresh_below(*element, failed_at);
    }
  }
  release();
}

void ResourceRefreshHold::release() noexcept {
  for (Element* element : held_) {
    element->held_refresh_ = Element::HeldRefresh::None;
  }
  held_.clear();
}

void ResourceRefreshHold::refresh_below(Element& element, const FailureHandler& failed_at) {
  element.held_refresh_ = Element::HeldRefresh::None;
  try {
    element.resources_changed();
  } catch (...) {
    if (failed_at) {
      // Called once, for the element that failed: the visit of the children lies outside this try,
      // so ancestors do not report it again.
      failed_at(element);
    }
    throw;
  }
  element.visit_logical_children([&element, &failed_at](Element& child) {
    if (child.parent() == &element) {
      refresh_below(child, failed_at);
    }
  });
}

}  // namespace platform::ui
