#pragma once
// References that markup keeps to the objects it built without keeping them alive: a page's tree holds
// handlers and cell templates that point back at the page, and an owning pointer there would make the
// page own itself.

#include <memory>

#include "platform/rtti/rtti.h"

namespace platform::ui {
class BindableProperty;
}

namespace platform::markup {

// A pointer to `object` that owns nothing (for an object still under construction, or one that holds
// itself). The object must outlive every use.
rtti::ObjectPtr unowned(rtti::Object& object);

// The object as a value: its owner's pointer when it has an owner, else a pointer that owns nothing.
rtti::Value value_of(rtti::Object& object);

// A reference that knows when its object is gone, also for an object taken while its constructor still
// runs (a page building its tree): such an object, when bindable, carries a small anchor that dies with
// it.
// The attached property that holds an object's anchor (markup bookkeeping, not a value of the page).
const std::shared_ptr<ui::BindableProperty>& lifetime_anchor_property();

class ObjectRef {
 public:
  ObjectRef() = default;
  static ObjectRef to(rtti::Object& object);

  // The object, or null when it is gone (or the reference is empty).
  rtti::Object* get() const;
  // The object as a value (see value_of); none when it is gone.
  rtti::Value value() const;

 private:
  friend void forward_references(rtti::Object& from, rtti::Object& to);

  std::weak_ptr<rtti::Object> owned_;
  std::weak_ptr<rtti::Object> anchor_;
  rtti::Object* raw_ = nullptr;
  bool anchored_ = false;
};

// From now on, the references that markup took to `from` while `from` was still being constructed (a page
// building its own tree: the handlers and cell templates in that tree) lead to `to`, and `to` keeps them
// working after `from` is gone. A page rebuilt in place takes over a fresh instance's tree this way, so
// the handlers in that tree run on the page kept. Nothing happens when markup took no such reference.
void forward_references(rtti::Object& from, rtti::Object& to);

}  // namespace platform::markup
