#pragma once
// ElementCollection<T>: the observable collection of child elements that an element owns (a layout's
// children, a page's toolbar items, a shell's items, ...). Adding an element makes the owner its parent;
// removing it clears that link.

#include "platform/ui/collections/observable_collection.h"
#include "platform/ui/elements/element.h"

namespace platform::ui {

template <class T>
class ElementCollection final : public ObservableCollection<T> {
 public:
  explicit ElementCollection(Element& owner) : owner_(owner) {}

  const rtti::Type& runtime_type() const override {
    const rtti::Type& own = rtti::type_of<ElementCollection<T>>();
    return own.is_registered() ? own : ObservableCollection<T>::runtime_type();
  }

 protected:
  void on_inserted(const rtti::Value& item) override {
    if (auto element = item.template as<std::shared_ptr<Element>>()) {
      element->set_parent(&owner_);
    }
  }
  void on_removed(const rtti::Value& item) override {
    if (auto element = item.template as<std::shared_ptr<Element>>();
        element && element->real_parent() == &owner_) {
      element->set_parent(nullptr);
    }
  }

 private:
  Element& owner_;
};

// Registers ElementCollection<T> under FullName (it has no parameterless constructor: its owner makes it).
#define PLATFORM_UI_REGISTER_ELEMENT_COLLECTION(Collection, FullName, Module) \
  PLATFORM_RTTI_REGISTER(Collection, FullName, Module) {                      \
    type.base<::platform::ui::ObservableCollectionBase>();                    \
  }

}  // namespace platform::ui
