#pragma once
// The side menu's view model: the three entries the menu lists (the item list, the scan entry page and
// the static page), in that order. The list never changes once made.

#include <memory>
#include <mutex>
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

  // PropertyChanged: subscribing and unsubscribing read the current handler list, build the changed list
  // without holding anything, and store it only if the list read is still the stored one, else retry.
  void add_property_changed(platform::ui::PropertyChangedHandlerPtr handler) override;
  void remove_property_changed(const platform::ui::PropertyChangedHandlerPtr& handler) override;
  // Raises PropertyChanged with `name` when anyone listens.
  void OnPropertyChanged(const std::string& name);

 private:
  using HandlerList = std::vector<platform::ui::PropertyChangedHandlerPtr>;

  // The stored handler list, read whole; and the compare-and-swap that replaces it when it is still
  // `expected` (else `expected` becomes the stored list and the answer is false).
  std::shared_ptr<const HandlerList> load_handlers() const;
  bool replace_handlers(std::shared_ptr<const HandlerList>& expected,
                        std::shared_ptr<const HandlerList> desired);

  std::shared_ptr<MenuEntryCollection> menu_entries_;
  // The list is swapped under a mutex rather than through std::atomic<std::shared_ptr>: libstdc++ makes that
  // one with a spin lock in the pointer's low bit, which is no less a lock but one ThreadSanitizer cannot
  // see, so it reports the list pointer's reads and writes inside it as races.
  mutable std::mutex handlers_mutex_;
  std::shared_ptr<const HandlerList> handlers_;
};

}  // namespace varrowick
