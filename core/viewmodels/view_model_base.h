#pragma once
// The base of the application's view models: a title, a busy flag, property-change notification with one
// generic setter, the item store, and the loading indicator.

#include <functional>
#include <memory>
#include <string>

#include "core/data/i_item_store.h"
#include "core/viewmodels/busy_indicator.h"
#include "platform/rtti/rtti.h"
#include "platform/ui/bindable/notify_property_changed.h"

namespace varrowick {

class ViewModelBase : public platform::rtti::Object, public platform::ui::INotifyPropertyChanged {
  PLATFORM_RTTI_OBJECT(ViewModelBase)

 public:
  // Notification names; pages bind to the same texts.
  static constexpr const char* kTitlePropertyName = "Title";
  static constexpr const char* kIsWorkingPropertyName = "IsWorking";

  // The store registered with the service locator, else a new empty in-memory store on every read.
  std::shared_ptr<IItemStore> ItemStore() const;

  bool IsWorking() const { return is_working_; }
  void SetIsWorking(bool value) { SetProperty(is_working_, value, kIsWorkingPropertyName); }

  const std::string& Title() const { return title_; }
  void SetTitle(std::string value) { SetProperty(title_, std::move(value), kTitlePropertyName); }

  // Stores `value` in `field` when it differs, runs `on_changed`, notifies `name`; reports whether it
  // changed.
  template <class T>
  bool SetProperty(T& field, T value, const std::string& name, const std::function<void()>& on_changed = {}) {
    if (field == value) {
      return false;
    }
    field = std::move(value);
    if (on_changed) {
      on_changed();
    }
    OnPropertyChanged(name);
    return true;
  }

  // PropertyChanged: subscribing and unsubscribing are safe from any thread.
  void add_property_changed(platform::ui::PropertyChangedHandlerPtr handler) override;
  void remove_property_changed(const platform::ui::PropertyChangedHandlerPtr& handler) override;

  void OnPropertyChanged(const std::string& name);

  ViewModelBase();

  void ShowProgress();
  void HideProgress();

 private:
  std::unique_ptr<IBusyIndicator> busy_indicator_;
  bool is_working_ = false;
  std::string title_;
  platform::ui::PropertyChangedHandlers property_changed_;
};

}  // namespace varrowick
