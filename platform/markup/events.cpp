/*
 * Keeps a process-wide, mutex-guarded table of events by declaring type, searched from a type up
 * through its bases.
 */
#include "platform/markup/events.h"

#include <map>
#include <mutex>

namespace platform::markup {
namespace {

struct EventTable {
  std::mutex mutex;
  std::multimap<const rtti::Type*, EventInfo> events;
};

EventTable& table() {
  static EventTable instance;
  return instance;
}

}  // namespace

void add_event(EventInfo info) {
  auto& events = table();
  std::lock_guard lock(events.mutex);
  const rtti::Type* type = info.declaring_type;
  events.events.emplace(type, std::move(info));
}

const EventInfo* find_event(const rtti::Type& type, std::string_view name) {
  auto& events = table();
  std::lock_guard lock(events.mutex);
  // Starting at the type itself lets its own event hide a base's event of the same name.
  for (const rtti::Type* level = &type; level != nullptr; level = level->base_type()) {
    auto [first, last] = events.events.equal_range(level);
    for (auto it = first; it != last; ++it) {
      if (it->second.name == name) {
        // The pointer outlives the lock because multimap entries never move and nothing here
        // erases them.
        return &it->second;
      }
    }
  }
  return nullptr;
}

}  // namespace platform::markup
