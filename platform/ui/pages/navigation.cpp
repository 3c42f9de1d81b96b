/*
 * Turns an element's push and pop requests into calls on whatever owns the pages: ordinary pages
 * go to the closest NavigationHost on the parent chain, modal pages to the current Application.
 * The target is looked up on each call and not cached, so moving the element changes where its
 * next push goes. NavigationPage builds on the two free helpers, one delaying completion by a loop
 * turn, the other vetting a page before it joins the stack.
 */
#include "platform/ui/pages/navigation.h"

#include "platform/tasks/main_loop.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/navigation_page.h"
#include "platform/ui/pages/page.h"

namespace platform::ui {

tasks::Task<void> next_main_loop_turn() {
  tasks::TaskCompletionSource<void> done;
  // The posted lambda keeps its own copy of the completion source, because the local one is gone
  // by the time the loop runs it.
  tasks::post_to_main([done]() mutable { done.try_set_result(); });
  return done.task();
}

NavigationHost* Navigation::host() const {
  // The walk starts at the owner itself, so an owner that is a host is its own answer.
  for (Element* e = &owner_; e != nullptr; e = e->parent()) {
    if (auto* host = dynamic_cast<NavigationHost*>(e)) {
      return host;
    }
  }
  return nullptr;
}

NavigationHost& Navigation::required_host() const {
  if (auto* found = host()) {
    return *found;
  }
  throw InvalidOperationError("navigation needs a navigation page above the element");
}

namespace {

Application& required_application() {
  if (auto* application = Application::current()) {
    return *application;
  }
  throw InvalidOperationError("modal pages need an application");
}

}  // namespace

void ensure_pushable(const std::shared_ptr<Page>& page) {
  if (!page) {
    throw ArgumentNullError("page");
  }
  if (page->parent() != nullptr) {
    throw InvalidOperationError("the page is already shown elsewhere; push a page that has no parent");
  }
}

tasks::Task<void> Navigation::push_async(std::shared_ptr<Page> page, bool animated) {
  co_await required_host().push_page(std::move(page), animated);
}

tasks::Task<std::shared_ptr<Page>> Navigation::pop_async(bool animated) {
  co_return co_await required_host().pop_page(animated);
}

tasks::Task<void> Navigation::pop_to_root_async(bool animated) {
  co_await required_host().pop_to_root(animated);
}

tasks::Task<void> Navigation::push_modal_async(std::shared_ptr<Page> page, bool animated) {
  co_await required_application().push_modal(std::move(page), animated);
}

tasks::Task<std::shared_ptr<Page>> Navigation::pop_modal_async(bool animated) {
  co_return co_await required_application().pop_modal(animated);
}

std::vector<std::shared_ptr<Page>> Navigation::navigation_stack() const {
  auto* target = host();
  // Reading the stack tolerates a missing host, unlike the pushes and pops, which go through
  // required_host and throw.
  return target != nullptr ? target->page_stack() : std::vector<std::shared_ptr<Page>>{};
}

std::vector<std::shared_ptr<Page>> Navigation::modal_stack() const {
  auto* application = Application::current();
  return application != nullptr ? application->modal_stack() : std::vector<std::shared_ptr<Page>>{};
}

PLATFORM_UI_REGISTER(Navigation) {
  type.property("NavigationStack", &Navigation::navigation_stack)
      .property("ModalStack", &Navigation::modal_stack);
}

}  // namespace platform::ui
