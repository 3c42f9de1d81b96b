/*
 * Builds the levels below a shell: an item holds sections, a section holds contents, and a content
 * supplies a page, made from its template when first asked for. Items and sections each keep a
 * current child that is one of their own, and repair it when their collection changes. A section
 * also holds a stack of pushed pages, which cover the current content's page until they are
 * popped. When a section's page or an item's section changes, the shell above is told the old page
 * and reads the new one itself, so state must be updated before that call.
 */
#include "platform/ui/shell/shell_items.h"

#include <algorithm>
#include <utility>

#include "platform/ui/binding/binding.h"
#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/content_property_attribute.h"
#include "platform/ui/pages/page.h"
#include "platform/ui/shell/shell.h"

namespace platform::ui {
namespace {

// The wrapper's title and icon follow those of what it wraps.
void follow_title_and_icon(BaseShellItem& wrapper, const std::shared_ptr<BaseShellItem>& wrapped) {
  // The property's name serves as the binding path, so the wrapper's Title is bound to the wrapped
  // object's Title, and Icon to Icon.
  for (const auto& property : {BaseShellItem::TitleProperty, BaseShellItem::IconProperty}) {
    auto binding = Binding::create(property->name());
    binding->set_source(wrapped);
    wrapper.set_binding(property, binding);
  }
}

// Keeps a current item that is one of the items: the first, when the current one leaves.
template <class Item, class Owner>
ScopedSubscription<NotifyCollectionChangedEventArgs> keep_current_in(Owner& owner,
                                                                     ElementCollection<Item>& items) {
  // The handler holds references to the owner and its collection, so the returned subscription
  // must not outlive them; both callers keep it in a member of the owner.
  return ScopedSubscription<NotifyCollectionChangedEventArgs>(
      items.collection_changed, [&owner, &items](rtti::Object&, const NotifyCollectionChangedEventArgs&) {
        auto current = owner.current_item();
        // The first item added becomes current, since there was none before. With A, B, C and B
        // current, removing A changes nothing, while removing B selects A; removing the last item
        // selects null. The new choice comes from the collection, so it passes the owner's
        // membership check.
        if (!current || !items.contains(current)) {
          owner.set_current_item(items.empty() ? nullptr : items.at(0));
        }
      });
}

// A wrapper holding one item, whose title and icon follow the item's.
template <class Wrapper, class Wrapped>
std::shared_ptr<Wrapper> wrap_one(std::shared_ptr<Wrapped> wrapped, const char* argument) {
  if (!wrapped) {
    throw ArgumentNullError(argument);
  }
  auto wrapper = std::make_shared<Wrapper>();
  follow_title_and_icon(*wrapper, wrapped);
  // Unlike the title and icon, the route is copied once: a later change of the wrapped object's
  // route does not reach the wrapper.
  wrapper->set_route(wrapped->route());
  // Last, because the move empties wrapped, which the lines above still need. Adding it also makes
  // it the wrapper's current item, through the collection watch set up in the wrapper's
  // constructor.
  wrapper->items().add(std::move(wrapped));
  return wrapper;
}

}  // namespace

// --- BaseShellItem ---

const BindablePropertyPtr BaseShellItem::TitleProperty =
    bindable<BaseShellItem, std::string>("Title", std::string());
const BindablePropertyPtr BaseShellItem::IconProperty =
    bindable<BaseShellItem, std::shared_ptr<ImageSource>>("Icon", nullptr);
const BindablePropertyPtr BaseShellItem::RouteProperty =
    bindable<BaseShellItem, std::string>("Route", std::string());

// --- ShellContent ---

const BindablePropertyPtr ShellContent::ContentTemplateProperty =
    bindable<ShellContent, std::shared_ptr<DataTemplate>>("ContentTemplate", nullptr);
const BindablePropertyPtr ShellContent::ContentProperty = bindable<ShellContent, std::shared_ptr<Page>>(
    "Content", nullptr,
    BindablePropertyOptions()
        .with_changed(
            [](BindableObject& bindable, const rtti::Value& old_value, const rtti::Value& new_value) {
              auto& self = static_cast<ShellContent&>(bindable);
              // The old page is detached only if this content is still its parent. A page that has
              // meanwhile been given to another parent keeps that one.
              if (auto old_page = value_as<std::shared_ptr<Element>>(old_value);
                  old_page && old_page->real_parent() == &self) {
                old_page->set_parent(nullptr);
              }
              if (auto page = value_as<std::shared_ptr<Element>>(new_value)) {
                page->set_parent(&self);
              }
            })
        .with_validate([](BindableObject&, const rtti::Value& value) {
          // Null is allowed and clears the content; any other value must hold a page.
          return value.is_null() || value.is<std::shared_ptr<Page>>();
        }));

std::shared_ptr<Page> ShellContent::page() {
  // A page set directly wins over the template. A page made from the template is stored as
  // Content, so later calls return the same page and the changed callback gives it its parent. If
  // Content is set back to null, the next call makes a new one.
  if (auto existing = content()) {
    return existing;
  }
  auto templ = content_template();
  if (!templ) {
    return nullptr;
  }
  auto made = std::dynamic_pointer_cast<Page>(templ->create_content());
  // Checked before Content is set, so a template that makes something else leaves the content as
  // it was.
  if (!made) {
    throw InvalidOperationError("a shell content's template must make a page");
  }
  set_content(made);
  return made;
}

std::vector<std::shared_ptr<Element>> ShellContent::logical_children() const {
  // Uses content, not page, so that walking the tree does not create pages from templates.
  if (auto page = content()) {
    return {page};
  }
  return {};
}

// --- ShellSection ---

ShellSection::ShellSection() : items_(std::make_shared<ElementCollection<ShellContent>>(*this)) {
  items_watch_ = keep_current_in(*this, *items_);
}

ShellSection::~ShellSection() = default;

std::shared_ptr<ShellSection> ShellSection::from(std::shared_ptr<ShellContent> content) {
  return wrap_one<ShellSection>(std::move(content), "content");
}

void ShellSection::set_current_item(std::shared_ptr<ShellContent> content) {
  if (content == current_) {
    return;
  }
  if (content && !items_->contains(content)) {
    throw InvalidOperationError("the content is not one of the section's");
  }
  // Taken while current_ still names the old content. page_changed comes last, because the shell
  // answers it by asking this section for its page again.
  auto old_page = current_page();
  current_ = std::move(content);
  on_property_changed("CurrentItem");
  page_changed(old_page);
}

std::shared_ptr<Page> ShellSection::current_page() {
  // The top pushed page hides the current content, so changing the content under it does not
  // change the page returned here.
  if (!pushed_.empty()) {
    return pushed_.back();
  }
  return current_ ? current_->page() : nullptr;
}

void ShellSection::page_changed(const std::shared_ptr<Page>& old_page) {
  // A section not yet placed in a shell has nobody to tell; its state changes all the same.
  if (auto* shell = shell_of(*this)) {
    shell->section_page_changed(*this, old_page);
  }
}

tasks::Task<void> ShellSection::push_page(std::shared_ptr<Page> page, bool) {
  // Runs before the stack is touched, so a throw here leaves the section unchanged.
  ensure_pushable(page);
  auto old_page = current_page();
  pushed_.push_back(page);
  page->set_parent(this);
  page_changed(old_page);
  co_await next_main_loop_turn();
}

tasks::Task<std::shared_ptr<Page>> ShellSection::pop_page(bool) {
  if (pushed_.empty()) {
    throw InvalidOperationError("only the root page is left: nothing to pop");
  }
  auto page = pushed_.back();
  // The page leaves the stack before page_changed, so the shell finds the page below it. With root
  // R and A, B pushed, the first pop returns B and shows A, the second returns A and shows R, and
  // a third throws.
  pushed_.pop_back();
  if (page->real_parent() == this) {
    page->set_parent(nullptr);
  }
  page_changed(page);
  co_await next_main_loop_turn();
  co_return page;
}

tasks::Task<void> ShellSection::pop_to_root(bool) {
  if (!pushed_.empty()) {
    // The top page is the one that was on show, so it is the old page in a single notice; the
    // pages between it and the root never appear. The copy keeps it alive after the stack is
    // cleared.
    auto old_page = pushed_.back();
    for (const auto& page : pushed_) {
      if (page->real_parent() == this) {
        page->set_parent(nullptr);
      }
    }
    pushed_.clear();
    page_changed(old_page);
  }
  co_await next_main_loop_turn();
}

std::vector<std::shared_ptr<Page>> ShellSection::page_stack() const {
  std::vector<std::shared_ptr<Page>> out;
  if (current_) {
    // Reads content rather than page, so a root whose template has not run yet is left out instead
    // of being made. Otherwise the root comes first and the top page last: R, A, B.
    if (auto root = current_->content()) {
      out.push_back(root);
    }
  }
  out.insert(out.end(), pushed_.begin(), pushed_.end());
  return out;
}

std::vector<std::shared_ptr<Element>> ShellSection::logical_children() const {
  std::vector<std::shared_ptr<Element>> out;
  for (const auto& content : items_->to_vector()) {
    out.push_back(content);
  }
  // Pushed pages are children of the section itself, while a root page is listed by its content.
  out.insert(out.end(), pushed_.begin(), pushed_.end());
  return out;
}

// --- ShellItem ---

const BindablePropertyPtr ShellItem::FlyoutDisplayOptionsProperty =
    bindable<ShellItem, FlyoutDisplayOptions>("FlyoutDisplayOptions", FlyoutDisplayOptions::AsSingleItem);

ShellItem::ShellItem() : items_(std::make_shared<ElementCollection<ShellSection>>(*this)) {
  items_watch_ = keep_current_in(*this, *items_);
}

ShellItem::~ShellItem() = default;

std::shared_ptr<ShellItem> ShellItem::from(std::shared_ptr<ShellSection> section) {
  return wrap_one<ShellItem>(std::move(section), "section");
}

std::shared_ptr<ShellItem> ShellItem::from(std::shared_ptr<ShellContent> content) {
  // Wraps twice, so the title passes along a chain: the item follows the section, which follows
  // the content.
  return from(ShellSection::from(std::move(content)));
}

std::shared_ptr<ShellItem> ShellItem::from(std::shared_ptr<MenuItem> menu_item) {
  if (!menu_item) {
    throw ArgumentNullError("menu_item");
  }
  return std::make_shared<MenuShellItem>(std::move(menu_item));
}

void ShellItem::set_current_item(std::shared_ptr<ShellSection> section) {
  if (section == current_) {
    return;
  }
  if (section && !items_->contains(section)) {
    throw InvalidOperationError("the section is not one of the item's");
  }
  // The old page comes from the section being left, so it must be read before current_ is
  // replaced.
  auto old_page = current_ ? current_->current_page() : nullptr;
  current_ = std::move(section);
  on_property_changed("CurrentItem");
  if (current_) {
    // current_ already names the new section here, which the shell relies on: it compares the
    // section it is given with its own current section, and ignores the call when this item is not
    // the one on show.
    if (auto* shell = shell_of(*this)) {
      shell->section_page_changed(*current_, old_page);
    }
  }
}

std::vector<std::shared_ptr<Element>> ShellItem::logical_children() const {
  std::vector<std::shared_ptr<Element>> out;
  for (const auto& section : items_->to_vector()) {
    out.push_back(section);
  }
  return out;
}

MenuShellItem::MenuShellItem(std::shared_ptr<MenuItem> menu_item) : menu_item_(std::move(menu_item)) {
  // Tests the member, as the parameter was emptied by the move. The lines below use the menu item
  // without further checks.
  if (!menu_item_) {
    throw ArgumentNullError("menu_item");
  }
  menu_item_->set_parent(this);
  // The names differ between the two sides (Text to Title, IconImageSource to Icon), so
  // follow_title_and_icon, which uses one name for both, does not fit.
  auto binding = Binding::create("Text");
  binding->set_source(menu_item_);
  set_binding(TitleProperty, binding);
  auto icon = Binding::create("IconImageSource");
  icon->set_source(menu_item_);
  set_binding(IconProperty, icon);
}

std::vector<std::shared_ptr<Element>> MenuShellItem::logical_children() const {
  if (!menu_item_) {
    return {};
  }
  return {menu_item_};
}

// --- Registration ---

using ShellContentCollection = ElementCollection<ShellContent>;
using ShellSectionCollection = ElementCollection<ShellSection>;
PLATFORM_UI_REGISTER_ELEMENT_COLLECTION(ShellContentCollection,
                                        "Platform.Ui.ElementCollection<Platform.Ui.ShellContent>",
                                        "Platform.Ui")
PLATFORM_UI_REGISTER_ELEMENT_COLLECTION(ShellSectionCollection,
                                        "Platform.Ui.ElementCollection<Platform.Ui.ShellSection>",
                                        "Platform.Ui")

PLATFORM_UI_REGISTER(BaseShellItem) {
  // Registered without a constructor, unlike the types built on it: it serves as their common
  // base.
  type.base<NavigableElement>();
}

PLATFORM_UI_REGISTER(ShellContent) {
  PLATFORM_UI_CONTENT_PROPERTY("Content");
  type.base<BaseShellItem>().constructor();
}

PLATFORM_UI_REGISTER(ShellSection) {
  PLATFORM_UI_CONTENT_PROPERTY("Items");
  // Stack has a getter alone; the stack is changed through the push and pop calls.
  type.base<BaseShellItem>()
      .constructor()
      .property("Items", &ShellSection::items_ptr)
      .property("CurrentItem", &ShellSection::current_item, &ShellSection::set_current_item)
      .property("Stack", &ShellSection::page_stack)
      .static_method("From", [](std::shared_ptr<ShellContent> content) {
        return ShellSection::from(std::move(content));
      });
}

PLATFORM_UI_REGISTER(ShellItem) {
  PLATFORM_UI_CONTENT_PROPERTY("Items");
  // The overloads of from get separate names here, and each lambda's parameter type picks the
  // overload it calls.
  type.base<BaseShellItem>()
      .constructor()
      .property("Items", &ShellItem::items_ptr)
      .property("CurrentItem", &ShellItem::current_item, &ShellItem::set_current_item)
      .static_method("FromSection",
                     [](std::shared_ptr<ShellSection> s) { return ShellItem::from(std::move(s)); })
      .static_method("FromContent",
                     [](std::shared_ptr<ShellContent> c) { return ShellItem::from(std::move(c)); })
      .static_method("FromMenuItem",
                     [](std::shared_ptr<MenuItem> m) { return ShellItem::from(std::move(m)); });
}

PLATFORM_UI_REGISTER(FlyoutItem) {
  type.base<ShellItem>().constructor();
}

PLATFORM_UI_REGISTER(MenuShellItem) {
  // The registered constructor takes the menu item, and null makes it throw.
  type.base<ShellItem>().constructor_with<std::shared_ptr<MenuItem>>().property("MenuItem",
                                                                                &MenuShellItem::menu_item);
}

}  // namespace platform::ui
