#pragma once
// Routing: the process-wide registry of route texts to page types (pages a shell can navigate to by
// route).

#include <optional>
#include <string>
#include <vector>

#include "platform/rtti/rtti.h"

namespace platform::ui {

class Routing final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(Routing)
 public:
  // Registers (or re-registers) a route; std::invalid_argument for an empty route.
  static void register_route(const std::string& route, const rtti::Type& page_type);
  static void unregister_route(const std::string& route);
  // The page type of a route, or null.
  static const rtti::Type* route_type(const std::string& route);
  static std::vector<std::string> routes();
  // Forgets every route (a test starting afresh).
  static void clear();
};

}  // namespace platform::ui
