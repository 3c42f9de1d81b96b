/*
 * Finds elements by name through the tree's name scopes and uses that to refill a page's fields.
 * Resolving checks the names against the page class once; rebinding can then be repeated on any
 * page of that class.
 */
#include "platform/markup/named_elements.h"

#include "platform/markup/object_ref.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/elements/name_scope.h"

namespace platform::markup {

rtti::Value find_named(const ui::Element& element, std::string_view name, const rtti::Type& wanted) {
  for (const ui::Element* at = &element; at != nullptr; at = at->parent()) {
    auto scope = ui::NameScope::get_name_scope(*at);
    if (!scope) {
      continue;
    }
    rtti::Object* found = scope->find_object(name);
    if (found == nullptr || !wanted.is_assignable_from(found->runtime_type())) {
      // The nearest scope decides alone: a missing name or a wrong type ends the search, and outer
      // scopes are not tried.
      return {};
    }
    return found == &element ? rtti::Value(unowned(*found)) : value_of(*found);
  }
  return {};
}

NamedFields NamedFields::resolve(const rtti::Type& page_type, const std::vector<NameStep>& names) {
  NamedFields out;
  for (const auto& step : names) {
    const std::string& name = step.name;
    const rtti::FieldInfo* match = nullptr;
    for (const rtti::FieldInfo* field : page_type.fields()) {
      if (field->name == name && !field->is_static) {
        match = field;
        break;
      }
    }
    if (match == nullptr) {
      throw MarkupError("the page class '" + page_type.full_name() + "' has no field '" + excerpt(name) +
                            "' for the named element",
                        step.position);
    }
    out.fields_.push_back(match);
  }
  return out;
}

void NamedFields::rebind(rtti::Object& page) const {
  // Throws std::bad_cast when the page is not an element.
  auto& element = dynamic_cast<ui::Element&>(page);
  rtti::Value self = unowned(page);
  for (const rtti::FieldInfo* field : fields_) {
    // A name that is not found stores an empty value, so the field does not keep an element of the
    // earlier tree.
    field->set(self, find_named(element, field->name, *field->field_type));
  }
}

}  // namespace platform::markup
