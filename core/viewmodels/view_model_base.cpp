/*
 * Finds the item store, passes property changes to subscribers and drives the loading indicator
 * for view models. SetProperty in the header stores a value before calling OnPropertyChanged, so a
 * handler reading the property back sees the new one.
 */
#include "core/viewmodels/view_model_base.h"

#include "core/data/in_memory_item_store.h"
#include "platform/ui/services/dependency_service.h"

namespace varrowick {

ViewModelBase::ViewModelBase() : busy_indicator_(std::make_unique<ServiceFacade>()) {
  SetTitle("");
}

std::shared_ptr<IItemStore> ViewModelBase::ItemStore() const {
  if (auto store = platform::ui::DependencyService::get<IItemStore>()) {
    return store;
  }
  // Nothing here keeps this store, so items added through one call's result are missing from the
  // next; hold the pointer to go on using it.
  return std::make_shared<InMemoryItemStore>();
}

void ViewModelBase::add_property_changed(platform::ui::PropertyChangedHandlerPtr handler) {
  property_changed_.add(std::move(handler));
}

void ViewModelBase::remove_property_changed(const platform::ui::PropertyChangedHandlerPtr& handler) {
  property_changed_.remove(handler);
}

void ViewModelBase::OnPropertyChanged(const std::string& name) {
  if (!property_changed_.empty()) {
    property_changed_.raise(*this, name);
  }
}

// Leaves IsWorking as it is; that flag is set separately.
void ViewModelBase::ShowProgress() {
  busy_indicator_->ShowBusy();
}

void ViewModelBase::HideProgress() {
  busy_indicator_->HideBusy();
}

PLATFORM_RTTI_REGISTER(ViewModelBase, "Varrowick.ViewModelBase", "Varrowick") {
  type.implements<platform::ui::INotifyPropertyChanged>()
      .constructor()
      .property("Title", &ViewModelBase::Title, &ViewModelBase::SetTitle)
      .property("IsWorking", &ViewModelBase::IsWorking, &ViewModelBase::SetIsWorking);
}

}  // namespace varrowick
