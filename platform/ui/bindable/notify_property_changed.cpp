#include "platform/ui/bindable/notify_property_changed.h"

#include "platform/ui/core/names.h"

namespace platform::ui {

void PropertyChangedHandlers::add(PropertyChangedHandlerPtr handler) {
  if (!handler) {
    return;
  }
  std::lock_guard lock(mutex_);
  auto next = handlers_ ? std::make_shared<std::vector<PropertyChangedHandlerPtr>>(*handlers_)
                        : std::make_shared<std::vector<PropertyChangedHandlerPtr>>();
  next->push_back(std::move(handler));
  handlers_ = std::move(next);
}

void PropertyChangedHandlers::remove(const PropertyChangedHandlerPtr& handler) {
  std::lock_guard lock(mutex_);
  if (!handlers_) {
    return;
  }
  auto next = std::make_shared<std::vector<PropertyChangedHandlerPtr>>(*handlers_);
  for (auto it = next->begin(); it != next->end(); ++it) {
    if (*it == handler) {
      next->erase(it);
      break;
    }
  }
  handlers_ = std::move(next);
}

bool PropertyChangedHandlers::empty() const {
  std::lock_guard lock(mutex_);
  return !handlers_ || handlers_->empty();
}

void PropertyChangedHandlers::raise(rtti::Object& sender, const std::string& property_name) const {
  std::shared_ptr<const std::vector<PropertyChangedHandlerPtr>> snapshot;
  {
    std::lock_guard lock(mutex_);
    snapshot = handlers_;
  }
  if (!snapshot || snapshot->empty()) {
    return;
  }
  PropertyChangedEventArgs args(property_name);
  for (const auto& handler : *snapshot) {
    (*handler)(sender, args);
  }
}

PLATFORM_UI_REGISTER(INotifyPropertyChanged) {}

}  // namespace platform::ui
