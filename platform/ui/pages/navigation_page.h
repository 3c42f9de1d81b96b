#pragma once
// NavigationPage: a stack of pages with a navigation bar; the top page is shown. Pushes and pops are
// awaitable. The bar's background and text colours are its own properties (styles may set them);
// HasNavigationBar (attached to a page) hides the bar while that page is on top.

#include <memory>
#include <vector>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/pages/navigation.h"
#include "platform/ui/pages/page.h"

namespace platform::ui {

class NavigationPage : public Page, public NavigationHost {
  PLATFORM_RTTI_OBJECT(NavigationPage)
 public:
  // The bar's height in the layout.
  static constexpr double kBarHeight = 44.0;

  NavigationPage();
  explicit NavigationPage(const std::shared_ptr<Page>& root);
  ~NavigationPage() override;

  PLATFORM_UI_BINDABLE(Color, BarBackgroundColor, bar_background_color);
  PLATFORM_UI_BINDABLE(Color, BarTextColor, bar_text_color);
  PLATFORM_UI_ATTACHED(bool, HasNavigationBar, has_navigation_bar);

  // The shown page (the top of the stack), the root, and the whole stack (root first).
  std::shared_ptr<Page> current_page() const { return stack_.empty() ? nullptr : stack_.back(); }
  std::shared_ptr<Page> root_page() const { return stack_.empty() ? nullptr : stack_.front(); }
  // Gives an empty stack its root, as the constructor does (markup writes the root as the element's
  // content). InvalidOperationError once the stack has a page; ArgumentNullError for none.
  void set_root_page(const std::shared_ptr<Page>& root);
  const std::vector<std::shared_ptr<Page>>& pages() const { return stack_; }

  tasks::Task<void> push_async(std::shared_ptr<Page> page, bool animated = true) {
    return push_page(std::move(page), animated);
  }
  tasks::Task<std::shared_ptr<Page>> pop_async(bool animated = true) { return pop_page(animated); }
  tasks::Task<void> pop_to_root_async(bool animated = true) { return pop_to_root(animated); }

  tasks::Task<void> push_page(std::shared_ptr<Page> page, bool animated) override;
  tasks::Task<std::shared_ptr<Page>> pop_page(bool animated) override;
  tasks::Task<void> pop_to_root(bool animated) override;
  std::vector<std::shared_ptr<Page>> page_stack() const override { return stack_; }

  std::vector<std::shared_ptr<Element>> logical_children() const override;
  std::vector<std::shared_ptr<Page>> shown_child_pages() const override;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;

 private:
  void add_to_stack(const std::shared_ptr<Page>& page);
  std::shared_ptr<Page> remove_top();

  std::vector<std::shared_ptr<Page>> stack_;
};

}  // namespace platform::ui
