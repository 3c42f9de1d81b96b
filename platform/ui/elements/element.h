#pragma once
// Element: a node of the element tree. It has a parent link (an overriding parent, when set, wins over
// the real one), logical children, a style identifier and an automation identifier, finds names in the
// nearest name scope above it and resources from itself up to the application. The binding context
// flows from an element to its children.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/bindable/bindable_object.h"

namespace platform::ui {

class ResourceDictionary;

class Element : public BindableObject {
  PLATFORM_RTTI_OBJECT(Element)
 public:
  Element() = default;
  ~Element() override;

  // The parent link: the overriding parent when one is set, else the real parent. Non-owning: a parent
  // that goes away clears the links to it.
  Element* parent() const { return parent_override_ != nullptr ? parent_override_ : real_parent_; }
  Element* real_parent() const { return real_parent_; }
  Element* parent_override() const { return parent_override_; }
  void set_parent(Element* parent);
  void set_parent_override(Element* parent);
  // The parent as a shared pointer (null when there is none or it is still being constructed).
  std::shared_ptr<Element> parent_ptr() const;
  // The top of the parent chain (the element itself when it has no parent).
  Element& root();

  // The children that markup gives this element, in order.
  virtual std::vector<std::shared_ptr<Element>> logical_children() const { return {}; }
  // Visits each logical child in order. The children are taken before the first visit and held until the
  // last, so a visit may change them.
  virtual void visit_logical_children(const std::function<void(Element&)>& visit) const;

  const std::string& style_id() const { return style_id_; }
  void set_style_id(std::string id);
  const std::string& automation_id() const { return automation_id_; }
  void set_automation_id(std::string id);

  // The element of that name in the nearest name scope at or above this element; null when none.
  rtti::ObjectPtr find_by_name(std::string_view name) const;
  template <class T>
  std::shared_ptr<T> find_by_name(std::string_view name) const {
    return std::dynamic_pointer_cast<T>(find_by_name(name));
  }

  // This element's own resource dictionary, for element kinds that have one.
  virtual ResourceDictionary* own_resources() const { return nullptr; }
  // A resource from this element up to the application: each element's own resources, then the
  // application's (also when this element is not, or not yet, in the application's tree).
  std::optional<rtti::Value> try_find_resource(const std::string& key) const;

  // Called when this element or one above it got a new parent, or resources above changed; runs
  // resources_changed() on the element and every logical descendant. While a ResourceRefreshHold holds
  // the element, only notes that it is wanted.
  void refresh_resources();

  // Something that may change the size of `from` (this element or one below it) changed: sizes that
  // elements remember from measuring are forgotten on the way up.
  virtual void invalidate_measure(Element& from);

 protected:
  // The parent link changed.
  virtual void on_parent_set() {}
  // Resources that this element sees may have changed (implicit styles look again).
  virtual void resources_changed() {}
  // The elements that inherit this element's binding context: the logical children, and more for
  // element kinds with further attached elements (gestures, toolbar items, ...).
  virtual void for_each_context_child(const std::function<void(Element&)>& visit) const;
  void propagate_binding_context() override;
  bool has_ancestor(const rtti::Object* object) const override;

 private:
  friend class ResourceRefreshHold;
  // One element whose real (or overriding) parent is this one.
  struct Dependent {
    Element* element;
    bool overriding;
  };

  void link(bool overriding, Element* parent);
  void unlink(bool overriding);
  Element*& parent_slot(bool overriding) { return overriding ? parent_override_ : real_parent_; }
  std::size_t& position_slot(bool overriding) { return overriding ? override_position_ : real_position_; }
  void parent_changed(Element* old_parent);

  Element* real_parent_ = nullptr;
  Element* parent_override_ = nullptr;
  // Where this element stands in each parent's dependents, so leaving a parent takes no search.
  std::size_t real_position_ = 0;
  std::size_t override_position_ = 0;
  std::vector<Dependent> dependents_;
  std::string style_id_;
  std::string automation_id_;
  // Where a ResourceRefreshHold has the element: free, held, held with a refresh asked for, or let go
  // with that refresh still to come.
  enum class HeldRefresh : std::uint8_t { None, Held, Wanted, Pending };
  HeldRefresh held_refresh_ = HeldRefresh::None;
};

// Resources looked up along a chain of objects (innermost first), as compiled markup hands them over:
// each element's own resources, a dictionary in the chain itself, then the application's resources.
std::optional<rtti::Value> find_resource_in_chain(const std::vector<rtti::Object*>& chain,
                                                  const std::string& key);
// As above; KeyNotFoundError naming the key when nothing holds it.
rtti::Value require_resource_in_chain(const std::vector<rtti::Object*>& chain, const std::string& key);

}  // namespace platform::ui
