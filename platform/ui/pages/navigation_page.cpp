/*
 * Keeps a stack of pages in which only the last one is laid out and told that it appears. Every
 * change to the stack goes through add_to_stack or remove_top, which update the vector, the page's
 * parent, the CurrentPage notification and the appearing state in that order. The awaitable
 * operations change the stack first and then wait one main loop turn before finishing.
 */
#include "platform/ui/pages/navigation_page.h"

#include <algorithm>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/content_property_attribute.h"

namespace platform::ui {

const BindablePropertyPtr NavigationPage::BarBackgroundColorProperty =
    bindable<NavigationPage, Color>("BarBackgroundColor", Color::Default);
const BindablePropertyPtr NavigationPage::BarTextColorProperty =
    bindable<NavigationPage, Color>("BarTextColor", Color::Default);
const BindablePropertyPtr NavigationPage::HasNavigationBarProperty =
    attached<NavigationPage, bool>("HasNavigationBar", true);

NavigationPage::NavigationPage() = default;

NavigationPage::NavigationPage(const std::shared_ptr<Page>& root) {
  add_to_stack(root);
}

NavigationPage::~NavigationPage() = default;

void NavigationPage::set_root_page(const std::shared_ptr<Page>& root) {
  if (!stack_.empty()) {
    throw InvalidOperationError("the navigation page has its root already");
  }
  add_to_stack(root);
}

void NavigationPage::add_to_stack(const std::shared_ptr<Page>& page) {
  // The check comes before any change, so a refused page leaves the stack as it was.
  ensure_pushable(page);
  auto old_top = current_page();
  stack_.push_back(page);
  page->set_parent(this);
  // CurrentPage is computed from the stack rather than stored as a bindable property, so its
  // change has to be announced by hand.
  on_property_changed("CurrentPage");
  swap_shown(old_top, page);
}

std::shared_ptr<Page> NavigationPage::remove_top() {
  // The stack must not be empty here; both callers make sure that at least two pages are left.
  auto old_top = stack_.back();
  stack_.pop_back();
  // The parent is cleared only while it is still this page, so a parent set by someone else
  // survives.
  if (old_top->real_parent() == this) {
    old_top->set_parent(nullptr);
  }
  on_property_changed("CurrentPage");
  swap_shown(old_top, current_page());
  return old_top;
}

tasks::Task<void> NavigationPage::push_page(std::shared_ptr<Page> page, bool) {
  add_to_stack(page);
  co_await next_main_loop_turn();
}

tasks::Task<std::shared_ptr<Page>> NavigationPage::pop_page(bool) {
  if (stack_.size() <= 1) {
    throw InvalidOperationError("only the root page is left: nothing to pop");
  }
  auto popped = remove_top();
  co_await next_main_loop_turn();
  co_return popped;
}

tasks::Task<void> NavigationPage::pop_to_root(bool) {
  // Pages leave one at a time: with root, A and B on a shown page, B disappears, A appears and
  // disappears, then the root appears.
  while (stack_.size() > 1) {
    remove_top();
  }
  co_await next_main_loop_turn();
}

std::vector<std::shared_ptr<Element>> NavigationPage::logical_children() const {
  return {stack_.begin(), stack_.end()};
}

std::vector<std::shared_ptr<Page>> NavigationPage::shown_child_pages() const {
  if (auto top = current_page()) {
    return {top};
  }
  return {};
}

Size NavigationPage::measure_content(double width_constraint, double height_constraint) {
  return {width_constraint, height_constraint};
}

void NavigationPage::arrange_content(const Rect& bounds) {
  auto top = current_page();
  if (!top) {
    return;
  }
  // A height of 600 with the bar leaves the page 556, starting 44 lower; a height of 30 leaves 0
  // instead of a negative size.
  double bar = has_navigation_bar(*top) ? kBarHeight : 0.0;
  top->layout({bounds.x, bounds.y + bar, bounds.width, std::max(0.0, bounds.height - bar)});
}

PLATFORM_UI_REGISTER(NavigationPage) {
  PLATFORM_UI_CONTENT_PROPERTY("RootPage");
  type.base<Page>()
      .constructor()
      .constructor_with<std::shared_ptr<Page>>()
      .property("CurrentPage", &NavigationPage::current_page)
      .property("RootPage", &NavigationPage::root_page, &NavigationPage::set_root_page)
      .property("Pages", &NavigationPage::page_stack);
}

}  // namespace platform::ui
