#pragma once
// Builds the query-based markup provider that the toolkit's resource loader asks first: a function of the
// loader's query type that calls CreateResponse, found by its class and method names, with the query's
// module name and resource path, and answers the loader's response type.

#include <optional>
#include <string>

#include "platform/rtti/rtti.h"

namespace varrowick::livelink {

class MarkupQueryBridge final : public platform::rtti::Object {
  PLATFORM_RTTI_OBJECT(MarkupQueryBridge)
 public:
  using Value = platform::rtti::Value;

  // The provider as a value of the toolkit's function type over (query, response); none when the
  // toolkit has no query or response type, or no such function type.
  static Value BuildQueryProvider();
  // The response holding the markup NavigationHelper::ProvideMarkup gives for the module and path; none
  // when it gives none (the loader then loads as it would).
  static Value CreateResponse(const std::optional<std::string>& assembly_name, const std::string& path,
                              const platform::rtti::Type* response_type);

  // Pass their argument through unchanged.
  static Value KeepQuery(Value query) { return query; }
  static Value KeepResponse(Value response) { return response; }
  static std::optional<std::string> KeepMarkup(std::optional<std::string> markup) { return markup; }
};

}  // namespace varrowick::livelink
