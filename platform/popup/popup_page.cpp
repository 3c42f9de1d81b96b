/*
 * Keeps the process's stack of pop-up pages and runs the showing and closing of each. Pushing,
 * popping and clearing change stack_ under mutex_ but release it before touching pages or raising
 * stack_changed, so a handler can call popup_stack() without deadlock. The free functions and the
 * registered static properties all lead to the one instance.
 */
#include "platform/popup/popup_page.h"

#include <algorithm>

#include "platform/rtti/builder.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/navigation.h"

namespace platform::popup {

PopupNavigation& PopupNavigation::instance() {
  // Held by a shared_ptr because the "Instance" property below calls shared_from_this, which needs
  // one to own the object.
  static const auto kNavigation = std::make_shared<PopupNavigation>();
  return *kNavigation;
}

void init() {
  (void)PopupNavigation::instance();
}

std::vector<std::shared_ptr<PopupPage>> PopupNavigation::popup_stack() const {
  std::lock_guard lock(mutex_);
  return stack_;
}

tasks::Task<void> PopupNavigation::push_async(std::shared_ptr<PopupPage> page, bool animate) {
  if (!page) {
    throw ArgumentNullError("page");
  }
  {
    // The check and the append share one lock, so two pushes of the same page cannot both pass.
    std::lock_guard lock(mutex_);
    if (std::find(stack_.begin(), stack_.end(), page) != stack_.end()) {
      throw InvalidOperationError("the pop-up page is already shown");
    }
    stack_.push_back(page);
  }
  // A pop-up finds the application's resources through its parent link.
  page->set_parent(ui::Application::current());
  // Made transparent before it appears, so that the fade starts from nothing.
  if (animate) {
    page->set_opacity(0.0);
  }
  page->send_appearing();
  stack_changed.raise(*this, ui::EventArgs());
  if (animate) {
    co_await page->fade_to(1.0, kAnimationLength);
  } else {
    co_await ui::next_main_loop_turn();
  }
}

// The page leaves the stack before it fades, so another pop during the fade takes the page
// beneath. Handlers hear of one pop twice: with A and B shown, popping B raises stack_changed on
// removal and again from close, with B already gone both times.
tasks::Task<void> PopupNavigation::pop_async(bool animate) {
  std::shared_ptr<PopupPage> page;
  {
    std::lock_guard lock(mutex_);
    if (stack_.empty()) {
      throw InvalidOperationError("no pop-up page is shown");
    }
    page = stack_.back();
    stack_.pop_back();
  }
  stack_changed.raise(*this, ui::EventArgs());
  if (animate) {
    co_await page->fade_to(0.0, kAnimationLength);
  }
  close(page);
  if (!animate) {
    co_await ui::next_main_loop_turn();
  }
}

void PopupNavigation::close(const std::shared_ptr<PopupPage>& page) {
  page->send_disappearing();
  // Undoes the link made by push_async only while it still stands; a page that has since been
  // given another parent keeps it.
  if (page->real_parent() == ui::Application::current()) {
    page->set_parent(nullptr);
  }
  stack_changed.raise(*this, ui::EventArgs());
}

void PopupNavigation::clear() {
  std::vector<std::shared_ptr<PopupPage>> pages;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the stack in one step and lets the pages be unlinked outside the lock. They
    // do not go through close, so no send_disappearing is called.
    pages.swap(stack_);
  }
  for (const auto& page : pages) {
    page->set_parent(nullptr);
  }
  stack_changed.raise(*this, ui::EventArgs());
}

// The navigation argument is not used: whichever page's navigation is given, the pop-up goes onto
// the same stack.
tasks::Task<void> push_popup_async(ui::Navigation&, std::shared_ptr<PopupPage> page, bool animate) {
  return PopupNavigation::instance().push_async(std::move(page), animate);
}

tasks::Task<void> pop_popup_async(ui::Navigation&, bool animate) {
  return PopupNavigation::instance().pop_async(animate);
}

PLATFORM_RTTI_REGISTER(PopupPage, "Platform.Ui.Popup.PopupPage", "Platform.Ui.Popup") {
  type.base<ui::ContentPage>().constructor();
}

PLATFORM_RTTI_REGISTER(PopupNavigation, "Platform.Ui.Popup.PopupNavigation", "Platform.Ui.Popup") {
  type.static_property(
          "Instance",
          [] {
            return std::static_pointer_cast<PopupNavigation>(PopupNavigation::instance().shared_from_this());
          })
      // The pages shown now, for code that reaches them by name without the instance (the live link).
      .static_property("ShownPopups", [] { return PopupNavigation::instance().popup_stack(); })
      .property("PopupStack", &PopupNavigation::popup_stack);
}

}  // namespace platform::popup
