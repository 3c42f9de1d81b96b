#pragma once
// The resource dictionary that an element owns (visual elements and the application). It is watched, so
// that the element's subtree sees the changes of its entries (implicit styles look again).

#include <memory>

#include "platform/ui/elements/element.h"
#include "platform/ui/elements/resource_dictionary.h"

namespace platform::ui {

class OwnedResources {
 public:
  explicit OwnedResources(Element& owner) : owner_(owner) {}

  ResourceDictionary* get() const { return dictionary_.get(); }
  const std::shared_ptr<ResourceDictionary>& shared() const { return dictionary_; }
  // Replaces the dictionary and refreshes the owner's subtree; false when it is the same one.
  bool set(std::shared_ptr<ResourceDictionary> dictionary);

 private:
  Element& owner_;
  std::shared_ptr<ResourceDictionary> dictionary_;
  ScopedSubscription<EventArgs> watch_;
};

}  // namespace platform::ui
