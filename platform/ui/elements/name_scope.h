#pragma once
// NameScope: names of the elements of one page or one cell. A scope is attached to its root element;
// an element finds names in the nearest scope above it.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/bindable/bindable_declaration.h"

namespace platform::ui {

class NameScope final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(NameScope)
 public:
  PLATFORM_UI_ATTACHED_ACCESSORS(std::shared_ptr<NameScope>, NameScope, get_name_scope, set_name_scope);

  // InvalidOperationError when the name is taken, std::invalid_argument for an empty name. An object
  // registered while it is still being constructed (a page naming itself) must outlive the scope, as
  // the scope's own root does.
  void register_name(const std::string& name, rtti::Object& element);
  void unregister_name(const std::string& name);
  // The element, or null (also for an object registered during its construction that is still being
  // constructed).
  rtti::ObjectPtr find_by_name(std::string_view name) const;
  // The element without taking ownership; valid while the element lives.
  rtti::Object* find_object(std::string_view name) const;
  std::size_t size() const { return names_.size(); }

 private:
  struct Entry {
    std::weak_ptr<rtti::Object> weak;
    rtti::Object* raw = nullptr;  // set only for an object without an owner at registration
  };
  std::map<std::string, Entry, std::less<>> names_;
};

}  // namespace platform::ui
