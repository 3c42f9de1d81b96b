#include "livelink/update/detail/tree_access.h"

#include "platform/markup/object_ref.h"
#include "platform/ui/elements/element.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/page.h"

namespace varrowick::livelink::detail {

namespace ui = platform::ui;
using platform::rtti::Value;

namespace {

ui::Element* AsElement(const Value& value) {
  return dynamic_cast<ui::Element*>(value.object().get());
}

}  // namespace

bool IsElement(const Value& value) {
  return AsElement(value) != nullptr;
}

Value ParentOf(const Value& element) {
  auto* e = AsElement(element);
  ui::Element* parent = e != nullptr ? e->parent() : nullptr;
  return parent != nullptr ? platform::markup::value_of(*parent) : Value();
}

std::vector<Value> LogicalChildren(const Value& element) {
  std::vector<Value> out;
  if (auto* e = AsElement(element)) {
    for (auto& child : e->logical_children()) {
      out.emplace_back(std::move(child));
    }
  }
  return out;
}

Value ApplicationValue() {
  auto* application = ui::Application::current();
  return application != nullptr ? platform::markup::value_of(*application) : Value();
}

Value MainPageValue() {
  auto* application = ui::Application::current();
  return application != nullptr ? Value(application->main_page()) : Value();
}

}  // namespace varrowick::livelink::detail
