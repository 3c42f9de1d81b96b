/*
 * Asks the installed hooks for the markup text of a resource. The query provider comes first and
 * sees the whole query, page instance included; if it gives no content, the path provider is asked
 * with just the assembly name and path. Either hook may be absent, and a request that nobody
 * answers yields none.
 */
#include "platform/markup/resource_loader.h"

#include "platform/markup/markup_module.h"

namespace platform::markup {
namespace {

PathMarkupProvider& installed_provider() {
  static PathMarkupProvider provider;
  return provider;
}

// Answers none to every request. It takes the place of a missing provider, so the result of
// markup_provider can be called without a test.
const PathMarkupProvider& toolkit_provider() {
  static const PathMarkupProvider kProvider = [](const std::optional<std::string>&, const std::string&) {
    return std::optional<std::string>();
  };
  return kProvider;
}

}  // namespace

// Has two ways of being unset: no value at all, or a value that is an empty function. Callers must
// test both, as calling an empty function throws.
std::optional<QueryMarkupProvider> ResourceLoader::query_provider_;

const PathMarkupProvider& ResourceLoader::markup_provider() {
  // Decided on each call, so installing an empty function brings the default back.
  return installed_provider() ? installed_provider() : toolkit_provider();
}

void ResourceLoader::set_markup_provider(PathMarkupProvider provider) {
  installed_provider() = std::move(provider);
}

std::optional<std::string> ResourceLoader::provide(const std::shared_ptr<ResourceLoadingQuery>& query) {
  if (query_provider_ && *query_provider_) {
    rtti::Value answer = (*query_provider_)(rtti::ObjectPtr(query));
    // An answer that is null, of another type or without content is no failure; the request moves
    // on to the path provider.
    if (auto response = std::dynamic_pointer_cast<ResourceLoadingResponse>(answer.object());
        response && response->resource_content()) {
      return response->resource_content();
    }
  }
  return markup_provider()(query->assembly_name(), query->resource_path());
}

// The function types come first: the provider hooks below are declared with them.
PLATFORM_RTTI_REGISTER(PathMarkupProvider, "Platform.Func<Platform.String,Platform.String,Platform.String>",
                       "Platform.Ui.Markup") {}
PLATFORM_RTTI_REGISTER(PathOnlyMarkupProvider, "Platform.Func<Platform.String,Platform.String>",
                       "Platform.Ui.Markup") {}
PLATFORM_RTTI_REGISTER(
    QueryMarkupProvider,
    "Platform.Func<Platform.Ui.Markup.ResourceLoadingQuery,Platform.Ui.Markup.ResourceLoadingResponse>",
    "Platform.Ui.Markup") {}

PLATFORM_MARKUP_REGISTER(ResourceLoadingQuery) {
  type.constructor()
      .property("AssemblyName", &ResourceLoadingQuery::assembly_name,
                &ResourceLoadingQuery::set_assembly_name)
      .property("ResourcePath", &ResourceLoadingQuery::resource_path,
                &ResourceLoadingQuery::set_resource_path)
      .property("Instance", &ResourceLoadingQuery::instance, &ResourceLoadingQuery::set_instance);
}

PLATFORM_MARKUP_REGISTER(ResourceLoadingResponse) {
  type.constructor().property("ResourceContent", &ResourceLoadingResponse::resource_content,
                              &ResourceLoadingResponse::set_resource_content);
}

PLATFORM_MARKUP_REGISTER(ResourceLoader) {
  type.static_property(
          "MarkupProvider", &ResourceLoader::markup_provider,
          [](PathMarkupProvider provider) { ResourceLoader::set_markup_provider(std::move(provider)); })
      .static_field("QueryProvider", &ResourceLoader::query_provider_, rtti::Visibility::Public, false)
      .static_method("Provide", [](const std::shared_ptr<ResourceLoadingQuery>& query) {
        // The query is dereferenced further on, so null is refused here with the argument's name.
        if (!query) {
          throw ArgumentNullError("query");
        }
        return ResourceLoader::provide(query);
      });
}

}  // namespace platform::markup
