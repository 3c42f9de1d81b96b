/*
 * Answers the update walk's questions about the element tree in terms of runtime values, so the
 * walk handles no element pointers for them. A value that is not an element has an empty parent
 * and no children. The application is looked up on each call, and without one both application
 * functions give an empty value.
 */
#include "livelink/update/detail/tree_access.h"

#include "platform/markup/object_ref.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/page.h"

namespace varrowick::livelink::detail {

namespace ui = platform::ui;
using platform::rtti::Value;

namespace {

// dynamic_cast gives null both for a null object and for one of another class.
ui::Element* as_element(const Value& value) {
  return dynamic_cast<ui::Element*>(value.object().get());
}

}  // namespace

bool is_element(const Value& value) {
  return as_element(value) != nullptr;
}

Value parent_of(const Value& element) {
  auto* e = as_element(element);
  ui::Element* parent = e != nullptr ? e->parent() : nullptr;
  return parent != nullptr ? platform::markup::value_of(*parent) : Value();
}

std::vector<Value> logical_children(const Value& element) {
  std::vector<Value> out;
  if (auto* e = as_element(element)) {
    for (auto& child : e->logical_children()) {
      out.emplace_back(std::move(child));
    }
  }
  return out;
}

Value application_value() {
  auto* application = ui::Application::current();
  return application != nullptr ? platform::markup::value_of(*application) : Value();
}

Value main_page_value() {
  auto* application = ui::Application::current();
  return application != nullptr ? Value(application->main_page()) : Value();
}

}  // namespace varrowick::livelink::detail
