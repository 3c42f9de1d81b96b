/*
 * Swaps the watched dictionary and refreshes the owner's resources, both at the swap and at each
 * later change of the dictionary's values.
 */
#include "platform/ui/elements/owned_resources.h"

namespace platform::ui {

bool OwnedResources::set(std::shared_ptr<ResourceDictionary> dictionary) {
  if (dictionary == dictionary_) {
    return false;
  }
  // The old watch ends first, so the replaced dictionary no longer refreshes the owner.
  watch_.reset();
  dictionary_ = std::move(dictionary);
  if (dictionary_) {
    watch_ = ScopedSubscription<EventArgs>(
        dictionary_->values_changed, [this](rtti::Object&, const EventArgs&) { owner_.refresh_resources(); });
  }
  owner_.refresh_resources();
  return true;
}

}  // namespace platform::ui
