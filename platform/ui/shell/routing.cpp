/*
 * Keeps a process-wide table from route texts to page types behind one mutex. The functions here
 * reach it through routes_table and hold the lock while they touch the map, so calls from several
 * threads do not mix. The table stores pointers and does not own the types, so a registered type
 * must outlive its entry.
 */
#include "platform/ui/shell/routing.h"

#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/ui/core/toolkit_module.h"

namespace platform::ui {
namespace {

struct Routes {
  std::mutex mutex;
  std::map<std::string, const rtti::Type*> types;
};

// Built on first use, so a route can be registered from another file's static initialiser.
Routes& routes_table() {
  static Routes table;
  return table;
}

}  // namespace

void Routing::register_route(const std::string& route, const rtti::Type& page_type) {
  if (route.empty()) {
    throw std::invalid_argument("a route cannot be empty");
  }
  auto& table = routes_table();
  std::lock_guard lock(table.mutex);
  table.types[route] = &page_type;
}

void Routing::unregister_route(const std::string& route) {
  auto& table = routes_table();
  std::lock_guard lock(table.mutex);
  table.types.erase(route);
}

const rtti::Type* Routing::route_type(const std::string& route) {
  auto& table = routes_table();
  std::lock_guard lock(table.mutex);
  auto it = table.types.find(route);
  return it == table.types.end() ? nullptr : it->second;
}

// A copy in the map's key order: routes added as "b", then "a" come back as "a", "b".
std::vector<std::string> Routing::routes() {
  auto& table = routes_table();
  std::lock_guard lock(table.mutex);
  std::vector<std::string> out;
  for (const auto& entry : table.types) {
    out.push_back(entry.first);
  }
  return out;
}

void Routing::clear() {
  auto& table = routes_table();
  std::lock_guard lock(table.mutex);
  table.types.clear();
}

PLATFORM_UI_REGISTER(Routing) {
  type.static_method("RegisterRoute",
                     [](const std::string& route, const rtti::Type* page_type) {
                       // This entry point takes a pointer, so null is refused before the
                       // dereference below.
                       if (page_type == nullptr) {
                         throw ArgumentNullError("page_type");
                       }
                       Routing::register_route(route, *page_type);
                     })
      .static_method("UnregisterRoute", &Routing::unregister_route)
      .static_method("GetRouteType", &Routing::route_type);
}

}  // namespace platform::ui
