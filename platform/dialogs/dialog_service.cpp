/*
 * Keeps the state of the process-wide loading indicator and tells listeners when it is set. Each
 * change is made under the mutex and announced after the lock is released; listeners then read the
 * state back through loading(), which returns a copy.
 */
#include "platform/dialogs/dialog_service.h"

#include "platform/rtti/builder.h"

namespace platform::dialogs {

DialogService& DialogService::instance() {
  static const auto kService = std::make_shared<DialogService>();
  return *kService;
}

void init() {
  (void)DialogService::instance();
}

void DialogService::show_loading(std::optional<std::string> title, std::optional<MaskType> mask) {
  {
    std::lock_guard lock(mutex_);
    loading_ = Loading{true, std::move(title), mask};
    ++shown_;
  }
  // Raised outside the locked block because the mutex is not recursive: a listener that calls
  // loading() or hide_loading() would otherwise deadlock.
  loading_changed.raise(*this, ui::EventArgs());
}

void DialogService::hide_loading() {
  {
    std::lock_guard lock(mutex_);
    // A fresh Loading also drops the title and mask, so the next showing does not inherit them.
    loading_ = Loading{};
    ++hidden_;
  }
  loading_changed.raise(*this, ui::EventArgs());
}

DialogService::Loading DialogService::loading() const {
  std::lock_guard lock(mutex_);
  return loading_;
}

std::size_t DialogService::show_count() const {
  std::lock_guard lock(mutex_);
  return shown_;
}

std::size_t DialogService::hide_count() const {
  std::lock_guard lock(mutex_);
  return hidden_;
}

void DialogService::reset() {
  {
    std::lock_guard lock(mutex_);
    loading_ = Loading{};
    shown_ = 0;
    hidden_ = 0;
  }
  loading_changed.raise(*this, ui::EventArgs());
}

PLATFORM_RTTI_REGISTER(MaskType, "Platform.Ui.Dialogs.MaskType", "Platform.Ui.Dialogs") {}

PLATFORM_RTTI_REGISTER(DialogService, "Platform.Ui.Dialogs.DialogService", "Platform.Ui.Dialogs") {
  // ShowLoading goes through a lambda because a pointer to a member function does not carry its
  // default arguments.
  type.static_property(
          "Instance",
          [] {
            return std::static_pointer_cast<DialogService>(DialogService::instance().shared_from_this());
          })
      .method("ShowLoading", [](DialogService& service) { service.show_loading(); })
      .method("HideLoading", &DialogService::hide_loading)
      .property("IsLoading", &DialogService::is_loading);
}

}  // namespace platform::dialogs
