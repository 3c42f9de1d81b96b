#pragma once
// Hooking a page's method to an element's event, as markup asks ("ItemSelected="OnItemSelected""). The
// handler holds the page without keeping it alive; a page that is gone is not called. Each hook is
// recorded on the element so that tests can compare two trees' handlers.

#include <functional>
#include <string>
#include <vector>

#include "platform/markup/events.h"
#include "platform/markup/object_ref.h"
#include "platform/markup/syntax/markup_error.h"

namespace platform::ui {
class BindableProperty;
}

namespace platform::markup {

// The handler method of `target` for `event`: a public method with that name taking (sender, arguments).
// MarkupError when the target's type has none.
const rtti::MethodInfo& find_handler_method(const rtti::Type& target_type, std::string_view name,
                                            const EventInfo& event, SourcePosition position);

// Subscribes `method` of the target to `event` of `source`. ArgumentNullError when the target is none
// (or gone). When the event is raised, the method runs on the target with the sender and the event's
// arguments; a failure inside it reaches whoever raised the event as the method's own failure. What it
// gives back unhooks the handler again (while `source` lives).
std::function<void()> hook_handler(rtti::Object& source, const EventInfo& event,
                                   const rtti::MethodInfo& method, const ObjectRef& target);

struct HandlerRecord {
  std::string event;
  std::string method;
  const rtti::Type* target_type = nullptr;

  friend bool operator==(const HandlerRecord&, const HandlerRecord&) = default;
};

// The attached property in which hooks are recorded (markup bookkeeping, not a value of the element).
const std::shared_ptr<ui::BindableProperty>& hooked_handlers_property();

// The handlers markup hooked to `source`, in hook order.
std::vector<HandlerRecord> hooked_handlers(const rtti::Object& source);
std::size_t hooked_count(const rtti::Object& source);
// Unhooks the first `count` handlers markup hooked to `source` and forgets them: markup loaded again
// into a page replaces the handlers the earlier markup hooked to the page itself.
void unhook_first(rtti::Object& source, std::size_t count);

}  // namespace platform::markup
