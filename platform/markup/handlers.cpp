/*
 * Connects events to methods found by reflection and remembers each hook on its source.
 * find_handler_method picks the method, hook_handler subscribes a closure that invokes it, and the
 * unsubscriber is stored with a record in an attached property of the source. Hooks are then taken
 * off from either end: the newest by the function hook_handler returns, the oldest by
 * unhook_first.
 */
#include "platform/markup/handlers.h"

#include <algorithm>

#include "platform/markup/attached_object.h"
#include "platform/markup/markup_module.h"
#include "platform/ui/bindable/bindable_object.h"

namespace platform::markup {
namespace {

class HookedHandlers final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(HookedHandlers)
 public:
  // Entry i here belongs to entry i of unhooks, so every addition or removal must touch both
  // lists.
  std::vector<HandlerRecord> records;
  std::vector<std::function<void()>> unhooks;  // one per record
};

// Records the hook on `source` with what unhooks it; what it gives back unhooks it and forgets it.
std::function<void()> record(rtti::Object& source, HandlerRecord entry, std::function<void()> unhook) {
  auto* bindable = dynamic_cast<ui::BindableObject*>(&source);
  // A source that is not bindable has no place for the record: the handler is still hooked, but
  // hooked_handlers reports nothing for it.
  if (bindable == nullptr) {
    return unhook;
  }
  auto hooked = detail::attached_object<HookedHandlers>(*bindable, hooked_handlers_property());
  hooked->records.push_back(std::move(entry));
  hooked->unhooks.push_back(std::move(unhook));
  std::weak_ptr<HookedHandlers> weak = hooked;
  // Takes off the newest hook, whichever one it was returned for, so these functions must run in
  // reverse order of hooking: after A and B, first B's, then A's. The weak pointer makes the call
  // do nothing once the list is gone.
  return [weak] {
    if (auto held = weak.lock(); held && !held->records.empty()) {
      held->unhooks.back()();
      held->records.pop_back();
      held->unhooks.pop_back();
    }
  };
}

}  // namespace

const std::shared_ptr<ui::BindableProperty>& hooked_handlers_property() {
  static const auto kProperty = detail::make_attached_object_property<HookedHandlers>("MarkupHandlers");
  return kProperty;
}

const rtti::MethodInfo& find_handler_method(const rtti::Type& target_type, std::string_view name,
                                            const EventInfo& event, SourcePosition position) {
  for (const rtti::MethodInfo* method : target_type.methods()) {
    // The hook invokes the method on an object with two arguments and no type arguments, so static
    // methods and generic definitions are passed over. Only the number of parameters is compared,
    // not their types.
    if (method->name == name && method->is_public() && !method->is_static &&
        !method->is_generic_definition() && method->parameter_types.size() == 2) {
      return *method;
    }
  }
  throw MarkupError("'" + target_type.full_name() + "' has no public handler method '" + excerpt(name) +
                        "' (sender, arguments) for the event '" + event.name + "'",
                    position);
}

std::function<void()> hook_handler(rtti::Object& source, const EventInfo& event,
                                   const rtti::MethodInfo& method, const ObjectRef& target) {
  rtti::Object* target_object = target.get();
  if (target_object == nullptr) {
    throw ArgumentNullError("target");
  }
  // The closure keeps the method's address, so the MethodInfo must outlive the subscription.
  const rtti::MethodInfo* called = &method;
  auto unsubscribe = event.subscribe(source, [called, target](rtti::Object& sender, rtti::Object& args) {
    rtti::Value self = target.value();
    if (!self) {
      return;
    }
    try {
      called->invoke(self, {value_of(sender), unowned(args)});
    } catch (const TargetInvocationError& wrapper) {
      // Throws the method's own failure out of the wrapper; the bare throw below is reached only
      // when nothing is nested.
      std::rethrow_if_nested(wrapper);
      throw;
    }
  });
  return record(source, {event.name, method.name, &target_object->runtime_type()}, std::move(unsubscribe));
}

std::size_t hooked_count(const rtti::Object& source) {
  return hooked_handlers(source).size();
}

void unhook_first(rtti::Object& source, std::size_t count) {
  auto* bindable = dynamic_cast<ui::BindableObject*>(&source);
  auto hooked = bindable != nullptr
                    ? bindable->get<std::shared_ptr<HookedHandlers>>(*hooked_handlers_property())
                    : nullptr;
  if (!hooked) {
    return;
  }
  // Clamped so that a count larger than the list removes all of it. With two old hooks and three
  // new ones, a count of 2 leaves just the new ones, in order.
  count = std::min(count, hooked->records.size());
  for (std::size_t i = 0; i < count; ++i) {
    hooked->unhooks[i]();
  }
  hooked->records.erase(hooked->records.begin(),
                        hooked->records.begin() + static_cast<std::ptrdiff_t>(count));
  hooked->unhooks.erase(hooked->unhooks.begin(),
                        hooked->unhooks.begin() + static_cast<std::ptrdiff_t>(count));
}

std::vector<HandlerRecord> hooked_handlers(const rtti::Object& source) {
  auto* bindable = dynamic_cast<const ui::BindableObject*>(&source);
  if (bindable == nullptr) {
    return {};
  }
  auto hooked = bindable->get<std::shared_ptr<HookedHandlers>>(*hooked_handlers_property());
  return hooked ? hooked->records : std::vector<HandlerRecord>{};
}

PLATFORM_MARKUP_REGISTER(HookedHandlers) {}

}  // namespace platform::markup
