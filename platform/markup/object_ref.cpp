#include "platform/markup/object_ref.h"

#include "platform/markup/attached_object.h"
#include "platform/markup/markup_module.h"
#include "platform/ui/bindable/bindable_object.h"

namespace platform::markup {
namespace {

// Lives in the store of the object it stands for, so it dies with it.
class LifetimeAnchor final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(LifetimeAnchor)
};

}  // namespace

const std::shared_ptr<ui::BindableProperty>& lifetime_anchor_property() {
  static const auto property = detail::make_attached_object_property<LifetimeAnchor>("MarkupAnchor");
  return property;
}

rtti::ObjectPtr unowned(rtti::Object& object) {
  return rtti::ObjectPtr(rtti::ObjectPtr(), &object);
}

rtti::Value value_of(rtti::Object& object) {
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
  if (anchored_ && anchor_.expired()) {
    return nullptr;
  }
  return raw_;
}

rtti::Value ObjectRef::value() const {
  rtti::Object* object = get();
  return object != nullptr ? value_of(*object) : rtti::Value();
}

PLATFORM_MARKUP_REGISTER(LifetimeAnchor) {}

}  // namespace platform::markup
