/*
 * Keeps a list of closures, each holding the state as it was when noted, and runs them from newest
 * to oldest on roll-back. The closures refer to most objects by reference or raw pointer, so those
 * objects must still exist when roll_back runs.
 */
#include "platform/markup/detail/undo_log.h"

#include "platform/ui/bindable/bindable_object.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/collections/observable_collection.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/elements/style.h"

namespace platform::markup::detail {

void UndoLog::note_bindable(ui::BindableObject& object,
                            const std::shared_ptr<ui::BindableProperty>& property) {
  // The captures read the local value and the binding at once, which is why the note must come
  // before the change. On undo an earlier binding is set again and ends the work; otherwise a
  // binding added since is removed before the local value is restored or cleared.
  undo_.emplace_back(
      [&object, property, local = object.local_value(*property), binding = object.get_binding(*property)] {
        if (binding) {
          object.set_binding(property, binding);
          return;
        }
        if (object.get_binding(*property)) {
          object.remove_binding(*property);
        }
        if (local) {
          object.set_value_core(property, *local, false, false);
        } else {
          object.clear_value(property);
        }
      });
}

void UndoLog::note_property(const rtti::PropertyInfo& property, const rtti::Value& target) {
  undo_.emplace_back([&property, target, old = property.get(target)] { property.set(target, old); });
}

void UndoLog::note_items(rtti::Object& container) {
  // The first snapshot already holds the state before the load, so five children added to one
  // collection cost one copy, not five.
  if (!noted_containers_.insert(&container).second) {
    return;
  }
  if (auto* dictionary = dynamic_cast<ui::ResourceDictionary*>(&container)) {
    undo_.emplace_back([dictionary, entries = dictionary->entries()] {
      dictionary->clear();
      for (const auto& [key, value] : entries) {
        dictionary->set(key, value);
      }
    });
  } else if (auto* collection = dynamic_cast<ui::ObservableCollectionBase*>(&container)) {
    undo_.emplace_back([collection, items = collection->items()] {
      collection->clear();
      for (const auto& item : items) {
        collection->add_value(item);
      }
    });
  }
}

void UndoLog::note_style_id(ui::Element& element) {
  undo_.emplace_back([&element, old = element.style_id()] { element.set_style_id(old); });
}

void UndoLog::note_setter(ui::Setter& setter) {
  undo_.emplace_back([&setter, property = setter.property(), value = setter.value()] {
    setter.set_property(property);
    setter.set_value(value);
  });
}

void UndoLog::note(std::function<void()> undo) {
  undo_.push_back(std::move(undo));
}

void UndoLog::roll_back() noexcept {
  // Reverse order matters when one value changes twice: for A to B to C, the undo restores B, then
  // A.
  for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
    try {
      (*it)();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the rest is still put back
    }
  }
  undo_.clear();
  noted_containers_.clear();
}

}  // namespace platform::markup::detail
