#pragma once
// Navigation: the push and pop operations of an element. Pushes and pops go to the nearest navigation
// host at or above the element (a navigation page, or the current section of a shell); modal pages go to
// the application. Every operation is awaitable and finishes on a later turn of the main loop.

#include <memory>
#include <vector>

#include "platform/rtti/rtti.h"
#include "platform/tasks/task.h"

namespace platform::ui {

class Element;
class Page;

// A stack of pages that pushes and pops (implemented by NavigationPage and ShellSection; Shell passes
// on to its current section).
class NavigationHost {
 public:
  virtual ~NavigationHost() = default;
  virtual tasks::Task<void> push_page(std::shared_ptr<Page> page, bool animated) = 0;
  virtual tasks::Task<std::shared_ptr<Page>> pop_page(bool animated) = 0;
  virtual tasks::Task<void> pop_to_root(bool animated) = 0;
  // Root first, the shown page last.
  virtual std::vector<std::shared_ptr<Page>> page_stack() const = 0;
};

class Navigation final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(Navigation)
 public:
  explicit Navigation(Element& owner) : owner_(owner) {}

  // Fails (faulted task) with InvalidOperationError when no navigation host is above the element, or
  // when the page is already in a stack; ArgumentNullError for none.
  tasks::Task<void> push_async(std::shared_ptr<Page> page, bool animated = true);
  // The popped page; InvalidOperationError when only the root is left.
  tasks::Task<std::shared_ptr<Page>> pop_async(bool animated = true);
  tasks::Task<void> pop_to_root_async(bool animated = true);
  tasks::Task<void> push_modal_async(std::shared_ptr<Page> page, bool animated = true);
  // InvalidOperationError when no modal page is shown.
  tasks::Task<std::shared_ptr<Page>> pop_modal_async(bool animated = true);

  // The host's pages, root first; empty without a host.
  std::vector<std::shared_ptr<Page>> navigation_stack() const;
  std::vector<std::shared_ptr<Page>> modal_stack() const;

  // The nearest navigation host at or above the element, or null.
  NavigationHost* host() const;

 private:
  // The host, or InvalidOperationError.
  NavigationHost& required_host() const;

  Element& owner_;
};

// A task that finishes on the next turn of the main loop (at once without a loop): navigation finishes
// after the screen has had a chance to show the change.
tasks::Task<void> next_main_loop_turn();

// ArgumentNullError for none, InvalidOperationError for a page that already has a parent (it is shown
// elsewhere): what every push refuses.
void ensure_pushable(const std::shared_ptr<Page>& page);

}  // namespace platform::ui
