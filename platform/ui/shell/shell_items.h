#pragma once
// The items of a shell: a ShellItem (a FlyoutItem, or a MenuShellItem wrapping a menu item) holds
// sections; a ShellSection holds contents and is the navigation stack of the content it shows; a
// ShellContent holds a page, made by its content template when first shown.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/collections/element_collection.h"
#include "platform/ui/elements/navigable_element.h"
#include "platform/ui/pages/navigation.h"
#include "platform/ui/values/enums.h"
#include "platform/ui/values/image_source.h"
#include "platform/ui/views/cells.h"
#include "platform/ui/views/menu_item.h"

namespace platform::ui {

class Page;

class BaseShellItem : public NavigableElement {
  PLATFORM_RTTI_OBJECT(BaseShellItem)
 public:
  PLATFORM_UI_BINDABLE(std::string, Title, title);
  PLATFORM_UI_BINDABLE(std::shared_ptr<ImageSource>, Icon, icon);
  PLATFORM_UI_BINDABLE(std::string, Route, route);
};

class ShellContent final : public BaseShellItem {
  PLATFORM_RTTI_OBJECT(ShellContent)
 public:
  PLATFORM_UI_BINDABLE(std::shared_ptr<DataTemplate>, ContentTemplate, content_template);
  // The page, none until it is set or first made from the template.
  PLATFORM_UI_BINDABLE(std::shared_ptr<Page>, Content, content);
  // The page, made from the template when there is none yet (InvalidOperationError when the template
  // makes no page); none without page and template.
  std::shared_ptr<Page> page();

  std::vector<std::shared_ptr<Element>> logical_children() const override;
};

class ShellSection : public BaseShellItem, public NavigationHost {
  PLATFORM_RTTI_OBJECT(ShellSection)
 public:
  ShellSection();
  ~ShellSection() override;

  // A section holding one content; its title and icon follow the content's.
  static std::shared_ptr<ShellSection> from(std::shared_ptr<ShellContent> content);

  ElementCollection<ShellContent>& items() { return *items_; }
  const std::shared_ptr<ElementCollection<ShellContent>>& items_ptr() const { return items_; }
  // The content shown (the first until another is chosen).
  std::shared_ptr<ShellContent> current_item() const { return current_; }
  void set_current_item(std::shared_ptr<ShellContent> content);

  // The shown page: the top pushed page, else the current content's page.
  std::shared_ptr<Page> current_page();

  tasks::Task<void> push_page(std::shared_ptr<Page> page, bool animated) override;
  tasks::Task<std::shared_ptr<Page>> pop_page(bool animated) override;
  tasks::Task<void> pop_to_root(bool animated) override;
  std::vector<std::shared_ptr<Page>> page_stack() const override;

  std::vector<std::shared_ptr<Element>> logical_children() const override;

 private:
  void page_changed(const std::shared_ptr<Page>& old_page);
  std::shared_ptr<ElementCollection<ShellContent>> items_;
  std::shared_ptr<ShellContent> current_;
  std::vector<std::shared_ptr<Page>> pushed_;
  ScopedSubscription<NotifyCollectionChangedEventArgs> items_watch_;
};

class ShellItem : public BaseShellItem {
  PLATFORM_RTTI_OBJECT(ShellItem)
 public:
  ShellItem();
  ~ShellItem() override;

  // An item holding one section (of one content); a menu item becomes a MenuShellItem.
  static std::shared_ptr<ShellItem> from(std::shared_ptr<ShellSection> section);
  static std::shared_ptr<ShellItem> from(std::shared_ptr<ShellContent> content);
  static std::shared_ptr<ShellItem> from(std::shared_ptr<MenuItem> menu_item);

  PLATFORM_UI_BINDABLE(FlyoutDisplayOptions, FlyoutDisplayOptions, flyout_display_options);

  ElementCollection<ShellSection>& items() { return *items_; }
  const std::shared_ptr<ElementCollection<ShellSection>>& items_ptr() const { return items_; }
  std::shared_ptr<ShellSection> current_item() const { return current_; }
  void set_current_item(std::shared_ptr<ShellSection> section);

  std::vector<std::shared_ptr<Element>> logical_children() const override;

 private:
  std::shared_ptr<ElementCollection<ShellSection>> items_;
  std::shared_ptr<ShellSection> current_;
  ScopedSubscription<NotifyCollectionChangedEventArgs> items_watch_;
};

class FlyoutItem final : public ShellItem {
  PLATFORM_RTTI_OBJECT(FlyoutItem)
};

// A shell item made from a menu item: choosing it in the flyout runs the menu item.
class MenuShellItem final : public ShellItem {
  PLATFORM_RTTI_OBJECT(MenuShellItem)
 public:
  // ArgumentNullError for none.
  explicit MenuShellItem(std::shared_ptr<MenuItem> menu_item);
  const std::shared_ptr<MenuItem>& menu_item() const { return menu_item_; }
  std::vector<std::shared_ptr<Element>> logical_children() const override;

 private:
  std::shared_ptr<MenuItem> menu_item_;
};

}  // namespace platform::ui
