#pragma once
// Looking up named elements: the toolkit's generic find-element-by-name, and the second half of a
// compiled page's LoadLayoutAtRunTime, which stores the named elements of loaded markup in the page's
// fields.

#include <string>
#include <string_view>
#include <vector>

#include "platform/markup/syntax/markup_plan.h"
#include "platform/rtti/rtti.h"

namespace platform::ui {
class Element;
}

namespace platform::markup {

// The object named `name` in the name scope in force at `element` (the nearest one at or above it),
// when it is a `wanted`; none otherwise. The element searched from comes back without ownership, so a
// page can hold itself in a field without keeping itself alive.
rtti::Value find_named(const ui::Element& element, std::string_view name, const rtti::Type& wanted);

// The named-element fields of a page class, in declaration order.
class NamedFields {
 public:
  // MarkupError when the page class has no field of one of the names.
  static NamedFields resolve(const rtti::Type& page_type, const std::vector<NameStep>& names);
  // Stores in each field the element of its name, looked up with the field's type.
  void rebind(rtti::Object& page) const;

 private:
  std::vector<const rtti::FieldInfo*> fields_;
};

}  // namespace platform::markup
