#pragma once
// Shell: a page whose items are listed in a flyout (side menu) under an optional header. The current item
// (its current section and content) is shown; pushes go to the current section. Nine colour settings
// are attached properties, usually set by a style on the shell's contents. A page may carry a search
// handler.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/shell/search_handler.h"
#include "platform/ui/shell/shell_items.h"

namespace platform::ui {

class Shell : public Page, public NavigationHost {
  PLATFORM_RTTI_OBJECT(Shell)
 public:
  PLATFORM_UI_ATTACHED(std::shared_ptr<SearchHandler>, SearchHandler, search_handler);
  // The colour settings (attached; read and written through color and set_color).
  static const BindablePropertyPtr BackgroundColorProperty;
  static const BindablePropertyPtr ForegroundColorProperty;
  static const BindablePropertyPtr TitleColorProperty;
  static const BindablePropertyPtr DisabledColorProperty;
  static const BindablePropertyPtr UnselectedColorProperty;
  static const BindablePropertyPtr TabBarBackgroundColorProperty;
  static const BindablePropertyPtr TabBarForegroundColorProperty;
  static const BindablePropertyPtr TabBarTitleColorProperty;
  static const BindablePropertyPtr TabBarUnselectedColorProperty;
  // The nine colour settings, in the order above.
  static std::vector<std::shared_ptr<BindableProperty>> color_properties();

  Shell();
  ~Shell() override;

  ElementCollection<ShellItem>& items() { return *items_; }
  const std::shared_ptr<ElementCollection<ShellItem>>& items_ptr() const { return items_; }
  // The item shown: the first item that is not a menu item, until another is chosen.
  std::shared_ptr<ShellItem> current_item() const { return current_; }
  // InvalidOperationError for a menu item or an item that is not one of the shell's.
  void set_current_item(std::shared_ptr<ShellItem> item);

  // Any object (usually a view) shown above the flyout entries.
  PLATFORM_UI_BINDABLE(rtti::Value, FlyoutHeader, flyout_header);
  PLATFORM_UI_BINDABLE(bool, FlyoutIsPresented, flyout_is_presented);

  static Color color(const BindableObject& element, const BindableProperty& setting) {
    return element.get<Color>(setting);
  }
  static void set_color(BindableObject& element, const std::shared_ptr<BindableProperty>& setting,
                        Color value) {
    element.set_value(setting, value);
  }

  // The shown page: the current section's top page.
  std::shared_ptr<Page> current_page() const;

  // One line of the flyout: a content (for an item listed as multiple items), an item, or a menu item.
  struct FlyoutEntry {
    std::string title;
    std::shared_ptr<ImageSource> icon;
    std::shared_ptr<BaseShellItem> target;
  };
  std::vector<FlyoutEntry> flyout_entries() const;
  // The user chose a flyout entry: a menu item runs; anything else becomes current. The flyout closes.
  void choose(const FlyoutEntry& entry);

  tasks::Task<void> push_page(std::shared_ptr<Page> page, bool animated) override;
  tasks::Task<std::shared_ptr<Page>> pop_page(bool animated) override;
  tasks::Task<void> pop_to_root(bool animated) override;
  std::vector<std::shared_ptr<Page>> page_stack() const override;

  std::vector<std::shared_ptr<Element>> logical_children() const override;
  std::vector<std::shared_ptr<Page>> shown_child_pages() const override;

  // A section's shown page changed (sections call this).
  void section_page_changed(const ShellSection& section, const std::shared_ptr<Page>& old_page);

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;

 private:
  void items_changed();
  std::shared_ptr<ShellSection> current_section() const;
  // The current section, or InvalidOperationError.
  ShellSection& required_section() const;

  std::shared_ptr<ElementCollection<ShellItem>> items_;
  std::shared_ptr<ShellItem> current_;
  ScopedSubscription<NotifyCollectionChangedEventArgs> items_watch_;
};

// The shell above an element, or null.
Shell* shell_of(const Element& element);

}  // namespace platform::ui
