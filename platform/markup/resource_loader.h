#pragma once
// The toolkit's markup resource loader: the hooks through which markup reaches a page at run time
// instead of its compiled layout. A compiled page asks, before it builds anything, whether a provider
// supplies its markup (ResourceLoader::provide, then the markup-text provider of MarkupLoader); the
// live link installs its providers here. Every hook is reachable by name through run-time type
// information:
//
//   Platform.Ui.Markup.ResourceLoader.MarkupProvider  static property, a path-based provider
//       (Platform.Func<Platform.String,Platform.String,Platform.String>: module name or none, resource
//       path -> markup or none); the one-argument form Platform.Func<Platform.String,Platform.String>
//       (resource path -> markup or none) is registered too, so a caller can tell the forms apart by the
//       property's declared type.
//   Platform.Ui.Markup.ResourceLoader.QueryProvider  static field, a query-based provider
//       (Platform.Func<Platform.Ui.Markup.ResourceLoadingQuery,Platform.Ui.Markup.ResourceLoadingResponse>),
//       none until one is installed.
//
// Providers run on the main thread, while pages are built.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/rtti/rtti.h"

namespace platform::markup {

// What a page asks for: its module, its markup resource path and the page object.
class ResourceLoadingQuery final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(ResourceLoadingQuery)
 public:
  ResourceLoadingQuery() = default;
  ResourceLoadingQuery(std::string assembly_name, std::string resource_path, rtti::Value instance)
      : assembly_name_(std::move(assembly_name)),
        resource_path_(std::move(resource_path)),
        instance_(std::move(instance)) {}

  const std::string& assembly_name() const { return assembly_name_; }
  void set_assembly_name(std::string value) { assembly_name_ = std::move(value); }
  const std::string& resource_path() const { return resource_path_; }
  void set_resource_path(std::string value) { resource_path_ = std::move(value); }
  const rtti::Value& instance() const { return instance_; }
  void set_instance(rtti::Value value) { instance_ = std::move(value); }

 private:
  std::string assembly_name_;
  std::string resource_path_;
  rtti::Value instance_;
};

// A query-based provider's answer: the markup text (none: no markup supplied).
class ResourceLoadingResponse final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(ResourceLoadingResponse)
 public:
  const std::optional<std::string>& resource_content() const { return resource_content_; }
  void set_resource_content(std::optional<std::string> value) { resource_content_ = std::move(value); }

 private:
  std::optional<std::string> resource_content_;
};

using PathMarkupProvider =
    std::function<std::optional<std::string>(std::optional<std::string> module, std::string path)>;
using PathOnlyMarkupProvider = std::function<std::optional<std::string>(std::string path)>;
// Takes a ResourceLoadingQuery, answers a ResourceLoadingResponse or none.
using QueryMarkupProvider = std::function<rtti::Value(rtti::Value query)>;

class ResourceLoader final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(ResourceLoader)
 public:
  // The path-based provider; the toolkit's own, in force until another is set, supplies nothing.
  static const PathMarkupProvider& markup_provider();
  // An empty function puts the toolkit's own back.
  static void set_markup_provider(PathMarkupProvider provider);

  // The query-based provider (the "QueryProvider" field).
  static std::optional<QueryMarkupProvider> query_provider_;

  // The markup that the providers supply for the query: the query-based provider's answer when it gives
  // one, else the path-based provider's; none when neither supplies any.
  static std::optional<std::string> provide(const std::shared_ptr<ResourceLoadingQuery>& query);
};

}  // namespace platform::markup
