#include "platform/markup/type_lookup.h"

namespace platform::markup {

const rtti::Type* try_find_type(const TypeRef& type) {
  auto& registry = rtti::Registry::instance();
  for (const auto& candidate : type.candidates) {
    const rtti::Type* found = candidate.find(',') != std::string::npos ? registry.resolve_qualified(candidate)
                                                                       : registry.find_type(candidate);
    if (found != nullptr) {
      return found;
    }
  }
  return nullptr;
}

const rtti::Type& find_type(const TypeRef& type, SourcePosition position) {
  if (const rtti::Type* found = try_find_type(type)) {
    return *found;
  }
  std::string tried;
  for (const auto& candidate : type.candidates) {
    tried += (tried.empty() ? "" : ", ") + candidate;
  }
  throw MarkupError("unknown type '" + type.written + "' (looked for " + tried + ")", position);
}

}  // namespace platform::markup
