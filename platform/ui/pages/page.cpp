/*
 * Gives pages their appearing and disappearing life cycle, their toolbar items and, in
 * ContentPage, a single content view. The shown_ flag drives the cycle: it filters out repeated
 * calls, and containers pass each change down through shown_child_pages. A container whose inner
 * page changes calls swap_shown, which acts only while the container itself is shown.
 */
#include "platform/ui/pages/page.h"

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/content_property_attribute.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/services/alerts.h"

namespace platform::ui {

const BindablePropertyPtr Page::TitleProperty = bindable<Page, std::string>("Title", std::string());
const BindablePropertyPtr Page::IconImageSourceProperty =
    bindable<Page, std::shared_ptr<ImageSource>>("IconImageSource", nullptr);

Page::Page() : toolbar_items_(std::make_shared<ElementCollection<ToolbarItem>>(*this)) {}
Page::~Page() = default;

tasks::Task<void> Page::display_alert(std::string title, std::string message, std::string cancel) {
  return AlertService::instance().show(this, std::move(title), std::move(message), std::move(cancel));
}

void Page::send_appearing() {
  if (shown_) {
    return;
  }
  // Set before the hook runs, so a page pushed from on_appearing already gets its own appearing
  // through swap_shown; the loop below then reaches it again and its shown_ flag stops the repeat.
  shown_ = true;
  on_appearing();
  appearing.raise(*this, EventArgs());
  for (const auto& child : shown_child_pages()) {
    if (child) {
      child->send_appearing();
    }
  }
}

void Page::send_disappearing() {
  if (!shown_) {
    return;
  }
  shown_ = false;
  // The order mirrors send_appearing: children disappear before their container, as they appeared
  // after it.
  for (const auto& child : shown_child_pages()) {
    if (child) {
      child->send_disappearing();
    }
  }
  on_disappearing();
  disappearing.raise(*this, EventArgs());
}

void Page::swap_shown(const std::shared_ptr<Page>& old_page, const std::shared_ptr<Page>& new_page) {
  // A container that is off screen needs no swap, because its send_appearing later reaches
  // whichever child is current by then. The same page on both sides would otherwise disappear and
  // reappear for nothing.
  if (!shown_ || old_page == new_page) {
    return;
  }
  if (old_page) {
    old_page->send_disappearing();
  }
  if (new_page) {
    new_page->send_appearing();
  }
}

void Page::for_each_context_child(const std::function<void(Element&)>& visit) const {
  VisualElement::for_each_context_child(visit);
  // Toolbar items are not among the logical children, so they are visited here in addition to what
  // the base class visits.
  for (const auto& item : toolbar_items_->to_vector()) {
    if (item) {
      visit(*item);
    }
  }
}

const BindablePropertyPtr ContentPage::ContentProperty = bindable<ContentPage, std::shared_ptr<View>>(
    "Content", nullptr, BindablePropertyOptions().with_changed(&reparent_content));

std::vector<std::shared_ptr<Element>> ContentPage::logical_children() const {
  if (auto view = content()) {
    return {view};
  }
  return {};
}

Size ContentPage::measure_content(double width_constraint, double height_constraint) {
  // Without content the page measures as a default Size, and arranging does nothing.
  if (auto view = content()) {
    return measure_with_margin(*view, width_constraint, height_constraint);
  }
  return {};
}

void ContentPage::arrange_content(const Rect& bounds) {
  if (auto view = content()) {
    place_in_slot(*view, bounds);
  }
}

using ToolbarItemCollection = ElementCollection<ToolbarItem>;
PLATFORM_UI_REGISTER_ELEMENT_COLLECTION(ToolbarItemCollection,
                                        "Platform.Ui.ElementCollection<Platform.Ui.ToolbarItem>",
                                        "Platform.Ui")

PLATFORM_UI_REGISTER(Page) {
  type.base<VisualElement>()
      .constructor()
      .property("ToolbarItems", &Page::toolbar_items_ptr)
      .property("IsShown", &Page::is_shown)
      .method("SendAppearing", &Page::send_appearing)
      .method("SendDisappearing", &Page::send_disappearing);
}

PLATFORM_UI_REGISTER(ContentPage) {
  PLATFORM_UI_CONTENT_PROPERTY("Content");
  type.base<Page>().constructor();
}

}  // namespace platform::ui
