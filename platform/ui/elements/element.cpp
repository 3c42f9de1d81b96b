/*
 * Keeps the links of the element tree and passes on the effects of a changed link. set_parent and
 * set_parent_override go through link, then parent_changed deals with layout, binding context and
 * resources in that order. A parent lists the links that point to it and a child remembers its
 * place in that list, so both sides must change together. Look-ups go upward along parent(), where
 * the overriding parent wins; context and resource refreshes go downward and skip children whose
 * parent() is another element.
 */
#include "platform/ui/elements/element.h"

#include <algorithm>

#include "platform/ui/core/toolkit_module.h"
#include "platform/ui/elements/name_scope.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/pages/application.h"

namespace platform::ui {
namespace {

constexpr std::size_t kFirstDependents = 4;

}  // namespace

Element::~Element() {
  // Clears the children's pointers directly: unlink would remove entries from this list during the
  // loop. The children get no parent_changed call. The element then leaves its own parents' lists,
  // so that they keep no pointer to it.
  for (const Dependent& dependent : dependents_) {
    dependent.element->parent_slot(dependent.overriding) = nullptr;
  }
  unlink(false);
  unlink(true);
}

void Element::unlink(bool overriding) {
  Element*& parent = parent_slot(overriding);
  if (parent == nullptr) {
    return;
  }
  auto& list = parent->dependents_;
  std::size_t position = position_slot(overriding);
  // The last entry fills the gap, and its element learns the new place. Removing place 1 of 4
  // moves entry 3 to place 1, so the list does not keep its order. The moved entry's own flag
  // picks the slot to update, since it may be a link of the other kind.
  if (position + 1 != list.size()) {
    list[position] = list.back();
    list[position].element->position_slot(list[position].overriding) = position;
  }
  list.pop_back();
  parent = nullptr;
}

void Element::link(bool overriding, Element* parent) {
  // Must come first, as unlink needs the old parent and the old position, which the lines below
  // overwrite.
  unlink(overriding);
  parent_slot(overriding) = parent;
  if (parent != nullptr) {
    if (parent->dependents_.empty()) {
      // An element with children mostly has a few: room for them at once, not one at a time.
      parent->dependents_.reserve(kFirstDependents);
    }
    position_slot(overriding) = parent->dependents_.size();
    parent->dependents_.push_back(Dependent{this, overriding});
  }
}

void Element::set_parent(Element* parent) {
  if (parent == real_parent_) {
    return;
  }
  // Walks up from the new parent before anything changes, so the throw leaves the tree as it was.
  for (Element* p = parent; p != nullptr; p = p->parent()) {
    if (p == this) {
      throw InvalidOperationError("an element cannot be its own ancestor");
    }
  }
  // Read before link, because parent() may give a different element afterwards.
  Element* old_parent = this->parent();
  link(false, parent);
  parent_changed(old_parent);
}

void Element::set_parent_override(Element* parent) {
  if (parent == parent_override_) {
    return;
  }
  // Null gives the real parent its place back: with real parent A and override B, clearing the
  // override makes B the old parent and A the current one.
  Element* old_parent = this->parent();
  link(true, parent);
  parent_changed(old_parent);
}

void Element::invalidate_measure(Element& /*from*/) {
  if (Element* above = parent()) {
    above->invalidate_measure(*this);
  }
}

// Runs after either link changed, even when parent() stays the same. A new real parent under an
// active override still renews the measure and the context and calls on_parent_set, but skips the
// resource refresh and the "Parent" notification.
void Element::parent_changed(Element* old_parent) {
  Element* now = parent();
  if (old_parent != nullptr && old_parent != now) {
    // The old parent has lost a child, and the call below no longer reaches it, since that one
    // climbs the new chain.
    old_parent->invalidate_measure(*old_parent);
  }
  invalidate_measure(*this);
  set_inherited_binding_context(now != nullptr ? now->binding_context() : rtti::Value());
  on_parent_set();
  if (now != old_parent) {
    refresh_resources();
    on_property_changed("Parent");
  }
}

std::shared_ptr<Element> Element::parent_ptr() const {
  Element* p = parent();
  return p != nullptr ? std::static_pointer_cast<Element>(p->weak_from_this().lock()) : nullptr;
}

Element& Element::root() {
  Element* top = this;
  while (top->parent() != nullptr) {
    top = top->parent();
  }
  return *top;
}

void Element::set_style_id(std::string id) {
  if (id != style_id_) {
    style_id_ = std::move(id);
    on_property_changed("StyleId");
  }
}

void Element::set_automation_id(std::string id) {
  if (id != automation_id_) {
    automation_id_ = std::move(id);
    on_property_changed("AutomationId");
  }
}

// The nearest scope decides alone: a name it lacks gives null, even if a scope further up has it.
rtti::ObjectPtr Element::find_by_name(std::string_view name) const {
  for (const Element* e = this; e != nullptr; e = e->parent()) {
    if (auto scope = NameScope::get_name_scope(*e)) {
      return scope->find_by_name(name);
    }
  }
  return nullptr;
}

std::optional<rtti::Value> Element::try_find_resource(const std::string& key) const {
  const Element* top = this;
  for (const Element* e = this; e != nullptr; e = e->parent()) {
    if (auto* resources = e->own_resources()) {
      if (auto found = resources->try_get_value(key)) {
        return found;
      }
    }
    top = e;
  }
  // Serves elements outside the application's tree. When the walk ended at the application itself,
  // its resources were already searched, and the test against top avoids a second look.
  auto* application = Application::current();
  if (application != nullptr && application != top) {
    if (auto* resources = application->own_resources()) {
      return resources->try_get_value(key);
    }
  }
  return std::nullopt;
}

void Element::visit_logical_children(const std::function<void(Element&)>& visit) const {
  for (const auto& child : logical_children()) {
    if (child) {
      visit(*child);
    }
  }
}

void Element::refresh_resources() {
  // A held element stops the walk here, so its descendants are not refreshed either until a later
  // call gets through.
  if (held_refresh_ == HeldRefresh::Held || held_refresh_ == HeldRefresh::Wanted) {
    held_refresh_ = HeldRefresh::Wanted;
    return;
  }
  held_refresh_ = HeldRefresh::None;
  resources_changed();
  visit_logical_children([this](Element& child) {
    // A child with an overriding parent elsewhere sees that parent's resources, so a change here
    // does not concern it.
    if (child.parent() == this) {
      child.refresh_resources();
    }
  });
}

void Element::for_each_context_child(const std::function<void(Element&)>& visit) const {
  visit_logical_children(visit);
}

// Starts at the parent, so an element does not count as its own ancestor.
bool Element::has_ancestor(const rtti::Object* object) const {
  for (const Element* e = parent(); e != nullptr; e = e->parent()) {
    if (e == object) {
      return true;
    }
  }
  return false;
}

void Element::propagate_binding_context() {
  auto context = binding_context();
  for_each_context_child([&](Element& child) {
    if (child.parent() == this) {
      child.set_inherited_binding_context(context);
    }
  });
}

// The first hit wins, so the chain's order settles which of two equal keys is used. The
// application comes last, whether or not it is in the chain.
std::optional<rtti::Value> find_resource_in_chain(const std::vector<rtti::Object*>& chain,
                                                  const std::string& key) {
  for (rtti::Object* object : chain) {
    if (auto* dictionary = rtti::object_cast<ResourceDictionary>(object)) {
      if (auto found = dictionary->try_get_value(key)) {
        return found;
      }
    } else if (auto* element = rtti::object_cast<Element>(object)) {
      if (auto* resources = element->own_resources()) {
        if (auto found = resources->try_get_value(key)) {
          return found;
        }
      }
    }
  }
  if (auto* application = Application::current()) {
    if (auto* resources = application->own_resources()) {
      return resources->try_get_value(key);
    }
  }
  return std::nullopt;
}

rtti::Value require_resource_in_chain(const std::vector<rtti::Object*>& chain, const std::string& key) {
  if (auto found = find_resource_in_chain(chain, key)) {
    return *found;
  }
  throw KeyNotFoundError("no resource with the key '" + key + "'");
}

// Parents go out as shared pointers but are stored as plain ones, so setting a parent here does
// not keep it alive; a null parent clears the link.
PLATFORM_UI_REGISTER(Element) {
  type.base<BindableObject>()
      .property("Parent", &Element::parent_ptr,
                [](Element& e, const std::shared_ptr<Element>& parent) { e.set_parent(parent.get()); })
      .property(
          "ParentOverride",
          [](const Element& e) {
            auto* p = e.parent_override();
            return p ? std::static_pointer_cast<Element>(p->weak_from_this().lock()) : nullptr;
          },
          [](Element& e, const std::shared_ptr<Element>& parent) { e.set_parent_override(parent.get()); })
      .property("RealParent",
                [](const Element& e) {
                  auto* p = e.real_parent();
                  return p ? std::static_pointer_cast<Element>(p->weak_from_this().lock()) : nullptr;
                })
      .property("LogicalChildren", &Element::logical_children)
      .property("StyleId", &Element::style_id, &Element::set_style_id)
      .property("AutomationId", &Element::automation_id, &Element::set_automation_id)
      .method("FindByName", [](const Element& e, const std::string& name) { return e.find_by_name(name); });
}

}  // namespace platform::ui
