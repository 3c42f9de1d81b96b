#pragma once
// The side menu's view model: the three entries the menu lists (the item list, the scan entry page and
// the static page), in that order. The list never changes once made.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "navigation/viewmodels/menu_entry.h"
#include "platform/ui/bindable/notify_property_changed.h"
#include "platform/ui/collections/observable_collection.h"

namespace varrowick {

using MenuEntryCollection = platform::ui::ObservableCollection<MenuEntry>;

class MenuViewModel : public platform::rtti::Object, public platform::ui::INotifyPropertyChanged {
  PLATFORM_RTTI_OBJECT(MenuViewModel)
 public:
  MenuViewModel();

  const std::shared_ptr<MenuEntryCollection>& MenuEntries() const { return menu_entries_; }
  // Only stores the list; nothing is notified.
  void SetMenuEntries(std::shared_ptr<MenuEntryCollection> value) { menu_entries_ = std::move(value); }

  // PropertyChanged: subscribing and unsubscribing take no lock; each retries until its change lands on
  // the list it read.
  void add_property_changed(platform::ui::PropertyChangedHandlerPtr handler) override;
  void remove_property_changed(const platform::ui::PropertyChangedHandlerPtr& handler) override;
  // Raises PropertyChanged with `name` when anyone listens.
  void OnPropertyChanged(const std::string& name);

 private:
  using HandlerList = std::vector<platform::ui::PropertyChangedHandlerPtr>;

  std::shared_ptr<MenuEntryCollection> menu_entries_;
  std::atomic<std::shared_ptr<const HandlerList>> handlers_;
};

}  // namespace varrowick
