/*
 * Ties the resource loader's query hook to the link's own markup through reflection, because the
 * query and response types are known here only by name. One step composes a function value; when
 * that function is called, it reads two properties from the query and invokes the registered
 * static method, which asks NavigationHelper for markup and wraps it in a new response. An empty
 * value at any stage means there is no provider or no answer.
 */
#include "livelink/navigation/markup_query_bridge.h"

#include "livelink/navigation/navigation_helper.h"
#include "livelink/navigation/navigation_names.h"
#include "livelink/reflection/assembly_type_map.h"
#include "livelink/reflection/reflection_extensions.h"
#include "platform/markup/resource_loader.h"

namespace varrowick::livelink {

namespace names = navigation_names;
using platform::rtti::Type;
using platform::rtti::Value;

Value MarkupQueryBridge::BuildQueryProvider() {
  const Type* query_type = AssemblyTypeMap::FindType(names::kQueryType);
  const Type* response_type = AssemblyTypeMap::FindType(names::kResponseType);
  if (query_type == nullptr || response_type == nullptr) {
    return {};
  }
  // The generic type is looked up by its composed name: with query type Q and response type R the
  // text is "Platform.Func<Q,R>", without a space after the comma.
  const Type* function_type =
      AssemblyTypeMap::FindType(std::string(names::kFunctionTypeOpening) + query_type->full_name() +
                                std::string(names::kFunctionTypeSeparator) + response_type->full_name() +
                                std::string(names::kFunctionTypeClosing));
  const Type* bridge = AssemblyTypeMap::FindType(names::kBridgeType);
  // The type found by name must be the very descriptor of QueryMarkupProvider, because the value
  // returned below wraps that C++ type.
  if (function_type == nullptr || bridge == nullptr ||
      function_type != &platform::rtti::type_of<platform::markup::QueryMarkupProvider>()) {
    return {};
  }
  // These must stay in step with the parameters of CreateResponse as registered at the end, since
  // the method is chosen by them.
  const std::vector<const Type*> parameters{&platform::rtti::type_of<std::optional<std::string>>(),
                                            &platform::rtti::type_of<std::string>(),
                                            &platform::rtti::type_of<const Type*>()};
  const auto& create = ReflectionExtensions::FindMethod(*bridge, names::kBridgeMethod, false, parameters);
  // The method is captured by reference, so what it refers to has to live as long as the provider
  // does.
  platform::markup::QueryMarkupProvider provider = [&create, response_type](const Value& query) -> Value {
    Value module = ReflectionExtensions::GetPropertyValue(query, names::kQueryAssemblyNameProperty);
    Value path = ReflectionExtensions::GetPropertyValue(query, names::kQueryResourcePathProperty);
    Value response = create.invoke({}, {module, path, Value(*response_type)});
    return response;
  };
  return Value(std::move(provider));
}

Value MarkupQueryBridge::CreateResponse(const std::optional<std::string>& assembly_name,
                                        const std::string& path, const Type* response_type) {
  auto markup = NavigationHelper::ProvideMarkup(assembly_name, path);
  if (!markup || response_type == nullptr) {
    return {};
  }
  Value response = response_type->create_instance();
  ReflectionExtensions::SetPropertyValue(response, names::kResponseContentProperty, *markup);
  return response;
}

PLATFORM_RTTI_REGISTER(MarkupQueryBridge, "Varrowick.MarkupQueryBridge", "Varrowick") {
  type.static_method("BuildQueryProvider", &MarkupQueryBridge::BuildQueryProvider)
      .static_method("CreateResponse",
                     [](const std::optional<std::string>& assembly_name, const std::string& path,
                        const Type* response_type) {
                       return MarkupQueryBridge::CreateResponse(assembly_name, path, response_type);
                     })
      .static_method("KeepQuery", &MarkupQueryBridge::KeepQuery)
      .static_method("KeepResponse", &MarkupQueryBridge::KeepResponse)
      .static_method("KeepMarkup", &MarkupQueryBridge::KeepMarkup);
}

}  // namespace varrowick::livelink
