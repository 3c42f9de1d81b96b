#pragma once
// Page: a screen. It has a title, toolbar items, appearing and disappearing hooks, and shows modal alerts.
// Container pages (navigation, master-detail, shell) tell the pages they show when they appear.

#include <memory>
#include <string>
#include <vector>

#include "platform/tasks/task.h"
#include "platform/ui/bindable/bindable_declaration.h"
#include "platform/ui/collections/element_collection.h"
#include "platform/ui/elements/visual_element.h"
#include "platform/ui/views/menu_item.h"
#include "platform/ui/views/view.h"

namespace platform::ui {

class Page : public VisualElement {
  PLATFORM_RTTI_OBJECT(Page)
 public:
  Page();
  ~Page() override;

  PLATFORM_UI_BINDABLE(std::string, Title, title);
  PLATFORM_UI_BINDABLE(std::shared_ptr<ImageSource>, IconImageSource, icon_image_source);

  ElementCollection<ToolbarItem>& toolbar_items() { return *toolbar_items_; }
  const std::shared_ptr<ElementCollection<ToolbarItem>>& toolbar_items_ptr() const { return toolbar_items_; }

  // A modal alert with a title, a message and one button; the task finishes when a head (or a test)
  // answers it.
  tasks::Task<void> display_alert(std::string title, std::string message, std::string cancel);

  // Whether the page is on screen (between appearing and disappearing).
  bool is_shown() const { return shown_; }
  // Container pages, the application and heads call these; each runs once per change and passes on to
  // the pages this page shows.
  void send_appearing();
  void send_disappearing();
  // The pages this page shows inside itself (a navigation page: its top page).
  virtual std::vector<std::shared_ptr<Page>> shown_child_pages() const { return {}; }

  Event<EventArgs> appearing;
  Event<EventArgs> disappearing;

 protected:
  // The appearing and disappearing hooks; the base does nothing.
  virtual void on_appearing() {}
  virtual void on_disappearing() {}
  void for_each_context_child(const std::function<void(Element&)>& visit) const override;
  // A child page changes while this page is on screen: the old one disappears, the new one appears.
  void swap_shown(const std::shared_ptr<Page>& old_page, const std::shared_ptr<Page>& new_page);

 private:
  std::shared_ptr<ElementCollection<ToolbarItem>> toolbar_items_;
  bool shown_ = false;
};

// ContentPage: a page with one view as its content.
class ContentPage : public Page {
  PLATFORM_RTTI_OBJECT(ContentPage)
 public:
  PLATFORM_UI_BINDABLE(std::shared_ptr<View>, Content, content);
  std::vector<std::shared_ptr<Element>> logical_children() const override;

 protected:
  Size measure_content(double width_constraint, double height_constraint) override;
  void arrange_content(const Rect& bounds) override;
};

}  // namespace platform::ui
