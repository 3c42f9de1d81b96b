/*
 * Builds the side menu's entries and keeps the handlers that listen for property changes. A stored
 * handler list is never edited: adding or removing one copies the list seen, changes the copy and
 * offers it to replace_handlers, starting again from the newer list when another thread got in
 * first. Raising works on a snapshot taken the same way. The registrations at the end let the
 * collection, the entry and the view model be found and bound by name.
 */
#include "navigation/viewmodels/menu_view_model.h"

#include <algorithm>
#include <cstdint>

#include "navigation/navigation_texts.h"
#include "navigation/page_types.h"
#include "navigation/pages/static_pages.h"
#include "platform/rtti/builder.h"

namespace varrowick {
namespace {

std::shared_ptr<MenuEntry> entry(std::int32_t id, std::string_view title, std::string_view icon,
                                 const platform::rtti::Type* target_type) {
  auto made = std::make_shared<MenuEntry>();
  made->SetId(id);
  made->SetTitle(std::string(title));
  made->SetIcon(std::string(icon));
  made->SetTargetType(target_type);
  return made;
}

}  // namespace

MenuViewModel::MenuViewModel() {
  // The first two pages are looked up by name, so their target type may be none; the entry is
  // listed all the same. The static page's type is named directly and needs no lookup.
  const std::shared_ptr<MenuEntry> entries[] = {
      entry(0, kItemListText, kItemListIcon, find_page_type(kItemsPageTypeName)),
      entry(1, kScanMenuText, kScanIcon, find_page_type(kScanEntryPageTypeName)),
      // The same number as the scan entry: nothing reads it.
      entry(1, kStaticPageMenuText, kStaticPageIcon, &platform::rtti::type_of<StaticPage2>()),
  };
  menu_entries_ = std::make_shared<MenuEntryCollection>(std::vector(std::begin(entries), std::end(entries)));
}

std::shared_ptr<const MenuViewModel::HandlerList> MenuViewModel::load_handlers() const {
  std::lock_guard lock(handlers_mutex_);
  return handlers_;
}

bool MenuViewModel::replace_handlers(std::shared_ptr<const HandlerList>& expected,
                                     std::shared_ptr<const HandlerList> desired) {
  std::lock_guard lock(handlers_mutex_);
  // This compares which list is stored, not what it holds. The caller's `expected` keeps the old
  // list alive, so a new list cannot turn up at the same address and pass for it.
  if (handlers_ != expected) {
    expected = handlers_;
    return false;
  }
  handlers_ = std::move(desired);
  return true;
}

void MenuViewModel::add_property_changed(platform::ui::PropertyChangedHandlerPtr handler) {
  if (!handler) {
    return;
  }
  auto seen = load_handlers();
  std::shared_ptr<const HandlerList> combined;
  // A failed swap leaves the newer list in `seen`, so the next round copies that one. If two
  // threads both start from [h] and one stores [h, a], the other fails once and then stores [h, a,
  // b].
  do {
    auto list = seen ? std::make_shared<HandlerList>(*seen) : std::make_shared<HandlerList>();
    list->push_back(handler);
    combined = std::move(list);
  } while (!replace_handlers(seen, combined));
}

void MenuViewModel::remove_property_changed(const platform::ui::PropertyChangedHandlerPtr& handler) {
  auto seen = load_handlers();
  std::shared_ptr<const HandlerList> without;
  do {
    if (!seen) {
      return;
    }
    // The search runs from the back, so a handler added twice loses its latest subscription and
    // keeps the earlier one.
    auto found = std::find(seen->rbegin(), seen->rend(), handler);
    if (found == seen->rend()) {
      return;
    }
    auto list = std::make_shared<HandlerList>(*seen);
    // base() points one past the element found, hence the minus one. Removing a from [a, b, a]
    // finds the last a, the distance is 3 and index 2 is erased.
    list->erase(list->begin() + (std::distance(seen->begin(), found.base()) - 1));
    without = std::move(list);
  } while (!replace_handlers(seen, without));
}

void MenuViewModel::OnPropertyChanged(const std::string& name) {
  auto handlers = load_handlers();
  // The list is null before the first subscription and empty after the last handler is removed, so
  // both are tested.
  if (!handlers || handlers->empty()) {
    return;
  }
  platform::ui::PropertyChangedEventArgs args(name);
  // No lock is held here, so a handler may subscribe or unsubscribe during the call; the change
  // counts from the next raise.
  for (const auto& handler : *handlers) {
    (*handler)(*this, args);
  }
}

PLATFORM_UI_REGISTER_COLLECTION(MenuEntryCollection, "Platform.Ui.ObservableCollection<Varrowick.MenuEntry>",
                                "Varrowick")

PLATFORM_RTTI_REGISTER(MenuEntry, "Varrowick.MenuEntry", "Varrowick") {
  type.constructor()
      .property("Id", &MenuEntry::Id, &MenuEntry::SetId)
      .property("Title", &MenuEntry::Title, &MenuEntry::SetTitle)
      .property("Icon", &MenuEntry::Icon, &MenuEntry::SetIcon)
      .property("TargetType", &MenuEntry::TargetType, &MenuEntry::SetTargetType);
}

PLATFORM_RTTI_REGISTER(MenuViewModel, "Varrowick.MenuViewModel", "Varrowick") {
  type.implements<platform::ui::INotifyPropertyChanged>().constructor().property(
      "MenuEntries", &MenuViewModel::MenuEntries, &MenuViewModel::SetMenuEntries);
}

}  // namespace varrowick
