#pragma once
// The events that markup can hook handlers to, by name: "ItemSelected" on a list view, "Clicked" on a
// toolbar item. The toolkit's events are plain members (ui::Event<Args>); each kind of element lists
// the ones markup may reach here, the toolkit's in toolkit_events.cpp, a program's next to its class:
//
//   platform::markup::register_event<ScannerView>("ScanResult", &ScannerView::scan_result);

#include <functional>
#include <string>
#include <string_view>

#include "platform/rtti/rtti.h"
#include "platform/ui/core/event.h"

namespace platform::markup {

// Called with the object that raised the event and the event's arguments (valid during the call).
using MarkupEventHandler = std::function<void(rtti::Object& sender, rtti::Object& args)>;

struct EventInfo {
  std::string name;
  const rtti::Type* declaring_type = nullptr;
  const rtti::Type* arguments_type = nullptr;
  // Subscribes a handler to the event of `source` (an object of the declaring type); what it gives back
  // unsubscribes it again (while `source` lives).
  std::function<std::function<void()>(rtti::Object& source, MarkupEventHandler handler)> subscribe;
};

void add_event(EventInfo info);

// The event of that name that `type` or its nearest base type declares; null when none does.
const EventInfo* find_event(const rtti::Type& type, std::string_view name);

template <class Owner, class Args>
void register_event(std::string name, ui::Event<Args> Owner::*member) {
  EventInfo info;
  info.name = std::move(name);
  info.declaring_type = &rtti::type_of<Owner>();
  info.arguments_type = &rtti::type_of<Args>();
  info.subscribe = [member](rtti::Object& source, MarkupEventHandler handler) -> std::function<void()> {
    ui::Event<Args>& event = dynamic_cast<Owner&>(source).*member;
    ui::EventToken token =
        event.subscribe([handler = std::move(handler)](rtti::Object& sender, const Args& args) {
          handler(sender, const_cast<Args&>(args));
        });
    return [&event, token] { event.unsubscribe(token); };
  };
  add_event(std::move(info));
}

}  // namespace platform::markup
