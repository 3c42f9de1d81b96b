/*
 * Shows one page out of a tree of items, sections and contents, and lists the tree's entries in a
 * flyout. The shell stores just its current item; the section and page shown are worked out from
 * it on request. A change of item goes through set_current_item, and changes lower down arrive
 * through section_page_changed; both end in swap_shown with the page shown before and the one
 * shown now. Pushes and pops are passed to the current section, which holds the pushed pages.
 */
#include "platform/ui/shell/shell.h"

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/content_property_attribute.h"
#include "platform/ui/layouts/content_view.h"
#include "platform/ui/pages/navigation_page.h"

namespace platform::ui {
namespace {

// Attached, so a colour can be set on elements that are not shells. Where nothing sets it, it
// reads as Color::Default.
BindablePropertyPtr color_setting(const char* name) {
  return attached<Shell, Color>(name, Color::Default);
}

// The flyout header's width share while the flyout is open.
constexpr double kFlyoutWidthShare = 0.8;

}  // namespace

const BindablePropertyPtr Shell::FlyoutHeaderProperty = bindable<Shell, rtti::Value>(
    "FlyoutHeader", rtti::Value(),
    BindablePropertyOptions().with_changed(
        [](BindableObject& bindable, const rtti::Value& old_value, const rtti::Value& new_value) {
          // The header may be any object, so each side is cast: a header that is not an element
          // gives null here and takes no part in the reparenting.
          auto old_header = std::dynamic_pointer_cast<Element>(old_value.object());
          auto new_header = std::dynamic_pointer_cast<Element>(new_value.object());
          reparent_content(bindable, old_header, new_header);
        }));
const BindablePropertyPtr Shell::FlyoutIsPresentedProperty = bindable<Shell, bool>(
    "FlyoutIsPresented", false, BindablePropertyOptions().with_mode(BindingMode::TwoWay));
const BindablePropertyPtr Shell::SearchHandlerProperty =
    attached<Shell, std::shared_ptr<SearchHandler>>("SearchHandler", nullptr);
const BindablePropertyPtr Shell::BackgroundColorProperty = color_setting("BackgroundColor");
const BindablePropertyPtr Shell::ForegroundColorProperty = color_setting("ForegroundColor");
const BindablePropertyPtr Shell::TitleColorProperty = color_setting("TitleColor");
const BindablePropertyPtr Shell::DisabledColorProperty = color_setting("DisabledColor");
const BindablePropertyPtr Shell::UnselectedColorProperty = color_setting("UnselectedColor");
const BindablePropertyPtr Shell::TabBarBackgroundColorProperty = color_setting("TabBarBackgroundColor");
const BindablePropertyPtr Shell::TabBarForegroundColorProperty = color_setting("TabBarForegroundColor");
const BindablePropertyPtr Shell::TabBarTitleColorProperty = color_setting("TabBarTitleColor");
const BindablePropertyPtr Shell::TabBarUnselectedColorProperty = color_setting("TabBarUnselectedColor");

// The list is written by hand: a new colour property must be added here too, or callers that walk
// the settings will miss it.
std::vector<std::shared_ptr<BindableProperty>> Shell::color_properties() {
  return {BackgroundColorProperty,       ForegroundColorProperty,  TitleColorProperty,
          DisabledColorProperty,         UnselectedColorProperty,  TabBarBackgroundColorProperty,
          TabBarForegroundColorProperty, TabBarTitleColorProperty, TabBarUnselectedColorProperty};
}

Shell::Shell() : items_(std::make_shared<ElementCollection<ShellItem>>(*this)) {
  // The handler captures this, so the subscription is kept in a member and ends with the shell.
  // items_watch_ is declared after items_ and is therefore destroyed before it.
  items_watch_ = ScopedSubscription<NotifyCollectionChangedEventArgs>(
      items_->collection_changed,
      [this](rtti::Object&, const NotifyCollectionChangedEventArgs&) { items_changed(); });
}

Shell::~Shell() = default;

void Shell::items_changed() {
  // A current item that is still in the list stays, wherever it has moved to. Otherwise the first
  // item that is not a menu item takes over: with a menu item, A and B, A is current, and removing
  // A makes B current. With menu items alone, the current item becomes null.
  if (current_ && items_->contains(current_)) {
    return;
  }
  std::shared_ptr<ShellItem> first;
  for (const auto& item : items_->to_vector()) {
    if (item && !std::dynamic_pointer_cast<MenuShellItem>(item)) {
      first = item;
      break;
    }
  }
  if (first != current_) {
    set_current_item(first);
  }
}

void Shell::set_current_item(std::shared_ptr<ShellItem> item) {
  if (item == current_) {
    return;
  }
  if (item && (!items_->contains(item) || std::dynamic_pointer_cast<MenuShellItem>(item))) {
    throw InvalidOperationError("the current item must be one of the shell's items, and not a menu item");
  }
  // Read before current_ changes, because current_page is worked out from current_. Listeners to
  // CurrentItem already see the new item, but run before the pages are swapped.
  auto old_page = current_page();
  current_ = std::move(item);
  on_property_changed("CurrentItem");
  swap_shown(old_page, current_page());
}

std::shared_ptr<ShellSection> Shell::current_section() const {
  return current_ ? current_->current_item() : nullptr;
}

std::shared_ptr<Page> Shell::current_page() const {
  auto section = current_section();
  return section ? section->current_page() : nullptr;
}

void Shell::section_page_changed(const ShellSection& section, const std::shared_ptr<Page>& old_page) {
  // A section that is not on show may change its page freely; nothing is swapped then, and its new
  // page is picked up when the section becomes current.
  if (current_section().get() == &section) {
    swap_shown(old_page, current_page());
  }
}

std::vector<Shell::FlyoutEntry> Shell::flyout_entries() const {
  std::vector<FlyoutEntry> entries;
  for (const auto& item : items_->to_vector()) {
    if (!item) {
      continue;
    }
    // An item listed this way gives a line for each content and none for itself: two sections with
    // two and one contents make three lines. Titles are copied, so an entry kept by the caller
    // does not follow later changes.
    if (item->flyout_display_options() == FlyoutDisplayOptions::AsMultipleItems) {
      for (const auto& section : item->items().to_vector()) {
        for (const auto& content : section->items().to_vector()) {
          entries.push_back({content->title(), content->icon(), content});
        }
      }
    } else {
      entries.push_back({item->title(), item->icon(), item});
    }
  }
  return entries;
}

void Shell::choose(const FlyoutEntry& entry) {
  set_flyout_is_presented(false);
  // Tested before ShellItem, since a menu item is a ShellItem too and set_current_item would throw
  // for it.
  if (auto menu = std::dynamic_pointer_cast<MenuShellItem>(entry.target)) {
    menu->menu_item()->activate();
    return;
  }
  if (auto item = std::dynamic_pointer_cast<ShellItem>(entry.target)) {
    set_current_item(item);
    return;
  }
  if (auto content = std::dynamic_pointer_cast<ShellContent>(entry.target)) {
    auto* section = dynamic_cast<ShellSection*>(content->parent());
    auto* item = section != nullptr ? dynamic_cast<ShellItem*>(section->parent()) : nullptr;
    if (item == nullptr) {
      throw InvalidOperationError("the content is not in one of the shell's items");
    }
    // Selected from the inside out, so that levels not on show change without a swap. If the item
    // is not current, the first two calls are ignored by section_page_changed and the last one
    // swaps straight to the chosen content. If the item is already current, the last call returns
    // early, as the swap was made by the section or the item.
    section->set_current_item(content);
    item->set_current_item(std::static_pointer_cast<ShellSection>(section->weak_from_this().lock()));
    set_current_item(std::static_pointer_cast<ShellItem>(item->weak_from_this().lock()));
  }
}

ShellSection& Shell::required_section() const {
  if (auto section = current_section()) {
    return *section;
  }
  throw InvalidOperationError("the shell shows no section to navigate in");
}

tasks::Task<void> Shell::push_page(std::shared_ptr<Page> page, bool animated) {
  co_await required_section().push_page(std::move(page), animated);
}

tasks::Task<std::shared_ptr<Page>> Shell::pop_page(bool animated) {
  co_return co_await required_section().pop_page(animated);
}

tasks::Task<void> Shell::pop_to_root(bool animated) {
  co_await required_section().pop_to_root(animated);
}

std::vector<std::shared_ptr<Page>> Shell::page_stack() const {
  auto section = current_section();
  return section ? section->page_stack() : std::vector<std::shared_ptr<Page>>{};
}

std::vector<std::shared_ptr<Element>> Shell::logical_children() const {
  std::vector<std::shared_ptr<Element>> out;
  for (const auto& item : items_->to_vector()) {
    out.push_back(item);
  }
  if (auto header = std::dynamic_pointer_cast<Element>(flyout_header().object())) {
    out.push_back(header);
  }
  return out;
}

std::vector<std::shared_ptr<Page>> Shell::shown_child_pages() const {
  if (auto page = current_page()) {
    return {page};
  }
  return {};
}

Size Shell::measure_content(double width_constraint, double height_constraint) {
  // The shell takes all the space it is offered; the shown page is not asked for its size.
  return {width_constraint, height_constraint};
}

void Shell::arrange_content(const Rect& bounds) {
  if (auto page = current_page()) {
    // The page starts below the navigation bar. The max keeps its height from going negative when
    // the bounds are lower than the bar.
    page->layout({bounds.x, bounds.y + NavigationPage::kBarHeight, bounds.width,
                  std::max(0.0, bounds.height - NavigationPage::kBarHeight)});
  }
  if (auto header = std::dynamic_pointer_cast<View>(flyout_header().object());
      header && flyout_is_presented()) {
    // In a shell 400 wide, the open flyout's header is 320 wide. Its height is measured at that
    // width, and it lies over the bar and page from the top left corner.
    double width = bounds.width * kFlyoutWidthShare;
    Size size = measure_with_margin(*header, width, bounds.height);
    place_in_slot(*header, {bounds.x, bounds.y, width, size.height});
  }
}

Shell* shell_of(const Element& element) {
  // The search starts at the parent, so a shell passed in does not find itself, and with nested
  // shells the nearest one wins.
  for (Element* e = element.parent(); e != nullptr; e = e->parent()) {
    if (auto* shell = dynamic_cast<Shell*>(e)) {
      return shell;
    }
  }
  return nullptr;
}

using ShellItemCollection = ElementCollection<ShellItem>;
PLATFORM_UI_REGISTER_ELEMENT_COLLECTION(ShellItemCollection,
                                        "Platform.Ui.ElementCollection<Platform.Ui.ShellItem>", "Platform.Ui")

PLATFORM_UI_REGISTER(Shell) {
  PLATFORM_UI_CONTENT_PROPERTY("Items");
  type.base<Page>()
      .constructor()
      .property("Items", &Shell::items_ptr)
      .property("CurrentItem", &Shell::current_item, &Shell::set_current_item)
      .property("CurrentPage", &Shell::current_page);
}

}  // namespace platform::ui
