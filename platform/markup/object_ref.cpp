/*
 * Keeps references to objects that may have no owner yet. An owned object is tracked by a weak
 * pointer; an unowned bindable one is tracked through an anchor in its own property store, whose
 * end shows that the object is gone. Forwarding redirects such an anchor to another object, which
 * then keeps the anchor alive.
 */
#include "platform/markup/object_ref.h"

#include <optional>
#include <vector>

#include "platform/markup/attached_object.h"
#include "platform/markup/markup_module.h"
#include "platform/ui/bindable/bindable_object.h"

namespace platform::markup {
namespace {

// Lives in the store of the object it stands for, so it dies with it; once forwarded, the object that
// took over holds it, and the references lead there.
class LifetimeAnchor final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(LifetimeAnchor)
 public:
  std::optional<ObjectRef> forward;
};

// The anchors of the objects whose references now lead to the holder.
class ForwardedAnchors final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(ForwardedAnchors)
 public:
  std::vector<std::shared_ptr<LifetimeAnchor>> anchors;
};

const std::shared_ptr<ui::BindableProperty>& forwarded_anchors_property() {
  static const auto kProperty = detail::make_attached_object_property<ForwardedAnchors>("MarkupForwards");
  return kProperty;
}

}  // namespace

const std::shared_ptr<ui::BindableProperty>& lifetime_anchor_property() {
  static const auto kProperty = detail::make_attached_object_property<LifetimeAnchor>("MarkupAnchor");
  return kProperty;
}

rtti::ObjectPtr unowned(rtti::Object& object) {
  // Shares ownership with an empty pointer, so the result points at the object but counts no
  // reference and never deletes it.
  return rtti::ObjectPtr(rtti::ObjectPtr(), &object);
}

rtti::Value value_of(rtti::Object& object) {
  // The lock fails while the object's constructor still runs, or when no shared pointer ever owned
  // it.
  if (auto owned = object.weak_from_this().lock()) {
    return owned;
  }
  return unowned(object);
}

ObjectRef ObjectRef::to(rtti::Object& object) {
  ObjectRef ref;
  if (auto owned = object.weak_from_this(); !owned.expired()) {
    ref.owned_ = owned;
    return ref;
  }
  // An object that is neither owned nor bindable gets no anchor, so it must outlive the reference.
  ref.raw_ = &object;
  if (auto* bindable = dynamic_cast<ui::BindableObject*>(&object)) {
    ref.anchor_ = detail::attached_object<LifetimeAnchor>(*bindable, lifetime_anchor_property());
    ref.anchored_ = true;
  }
  return ref;
}

rtti::Object* ObjectRef::get() const {
  if (raw_ == nullptr) {
    return owned_.lock().get();
  }
  // The flag tells "anchor gone" from "never had one", which an expired weak pointer alone cannot.
  // Forwards are followed in turn: from A to B to C.
  if (anchored_) {
    auto anchor = std::static_pointer_cast<LifetimeAnchor>(anchor_.lock());
    if (!anchor) {
      return nullptr;
    }
    if (anchor->forward) {
      return anchor->forward->get();
    }
  }
  return raw_;
}

rtti::Value ObjectRef::value() const {
  rtti::Object* object = get();
  return object != nullptr ? value_of(*object) : rtti::Value();
}

void forward_references(rtti::Object& from, rtti::Object& to) {
  auto* source = dynamic_cast<ui::BindableObject*>(&from);
  auto* holder = dynamic_cast<ui::BindableObject*>(&to);
  if (source == nullptr || holder == nullptr || source == holder) {
    return;
  }
  // Only reads the anchor and creates none: its absence means there is nothing to redirect.
  auto anchor = source->get<std::shared_ptr<LifetimeAnchor>>(*lifetime_anchor_property());
  if (!anchor) {
    return;
  }
  anchor->forward = ObjectRef::to(to);
  // Without this owning copy the anchor would die with the source, and the references would read
  // as gone. The anchor refers back without ownership, so the holder does not keep itself alive.
  detail::attached_object<ForwardedAnchors>(*holder, forwarded_anchors_property())->anchors.push_back(anchor);
}

PLATFORM_MARKUP_REGISTER(LifetimeAnchor) {}
PLATFORM_MARKUP_REGISTER(ForwardedAnchors) {}

}  // namespace platform::markup
