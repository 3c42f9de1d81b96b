#pragma once
// Internal to the loader: the changes a load makes to the object it loads into, each noted before it is
// made with the way to take it back, so that a failed load leaves that object as it was. Everything
// else a load makes is new, and a failed load simply drops it.

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "platform/rtti/rtti.h"

namespace platform::ui {
class BindableObject;
class BindableProperty;
class Element;
class Setter;
}  // namespace platform::ui

namespace platform::markup::detail {

class UndoLog {
 public:
  // A bindable property of `object`: its own value, or that it has none, and its binding.
  void note_bindable(ui::BindableObject& object, const std::shared_ptr<ui::BindableProperty>& property);
  // A property's value (a property that can be read and written).
  void note_property(const rtti::PropertyInfo& property, const rtti::Value& target);
  // The items of a collection or the entries of a resource dictionary; noted once per container.
  void note_items(rtti::Object& container);
  void note_style_id(ui::Element& element);
  void note_setter(ui::Setter& setter);
  // Any other change: the way to take it back.
  void note(std::function<void()> undo);

  // Takes every noted change back, the last first. A step that fails is skipped: the others still run.
  void roll_back() noexcept;

 private:
  std::vector<std::function<void()>> undo_;
  std::set<const rtti::Object*> noted_containers_;
};

}  // namespace platform::markup::detail
