// The markup registrations and the providers installed into the toolkit's resource loader: any page or
// view built after a registration builds itself from the registered markup; every other question goes to
// the provider that was there before.

#include <exception>
#include <utility>
#include <variant>

#include "livelink/navigation/markup_query_bridge.h"
#include "livelink/navigation/navigation_helper.h"
#include "livelink/navigation/navigation_names.h"
#include "livelink/reflection/assembly_type_map.h"
#include "livelink/reflection/reflection_extensions.h"

namespace varrowick::livelink {

namespace names = navigation_names;
namespace markup = platform::markup;
using platform::rtti::Type;
using platform::rtti::Value;

namespace {

// The registrations and the loader's hooks, found by name when first needed. Main thread only.
struct ProviderState {
  // Keyed by the address of the type object, so a lookup matches only that very object, not
  // another of the same name.
  std::map<const Type*, std::string> by_type;
  // The keys are resource paths or full type names; ProvideMarkup looks up both here.
  std::map<std::string, std::string, std::less<>> by_name;
  const platform::rtti::PropertyInfo* provider_property = nullptr;
  const platform::rtti::FieldInfo* query_provider_field = nullptr;
  bool installed = false;
  // At most one of these two is set, depending on which kind of provider the loader's property
  // takes.
  std::optional<markup::PathMarkupProvider> previous_path;
  std::optional<markup::PathOnlyMarkupProvider> previous_path_only;
  // What the registrations replaced while a scope is open, the first first: the key and the markup it
  // held (none when it held nothing).
  struct Replaced {
    std::variant<const Type*, std::string> key;
    std::optional<std::string> markup;
  };
  bool remembering = false;
  std::vector<Replaced> replaced;

  // Has to run before the map is written, as it copies what the key holds at that moment. Outside
  // a scope it does nothing, so the list does not grow with ordinary registrations.
  template <class Map, class Key>
  void remember(const Map& map, const Key& key) {
    if (!remembering) {
      return;
    }
    auto found = map.find(key);
    replaced.push_back({key, found != map.end() ? std::optional<std::string>(found->second) : std::nullopt});
  }

  ProviderState() {
    const Type* loader = AssemblyTypeMap::FindType(names::kResourceLoaderType);
    // Both hooks then stay null for good, since this constructor runs once. Registrations still
    // work, but installing finds nothing to hook into.
    if (loader == nullptr) {
      return;
    }
    provider_property = ReflectionExtensions::FindProperty(*loader, names::kProviderPropertyName);
    for (const auto* field : ReflectionExtensions::GetAllFields(*loader)) {
      if (field->name == names::kQueryProviderFieldName) {
        query_provider_field = field;
        break;
      }
    }
  }
};

// Built at the first call, which is when the loader is looked up by name. The accessors below
// return references into this one object, so later registrations show through them.
ProviderState& provider_state() {
  static ProviderState state;
  return state;
}

bool is_named(const Type* type, std::string_view full_name) {
  return type != nullptr && type->full_name() == full_name;
}

}  // namespace

const std::map<const Type*, std::string>& NavigationHelper::MarkupByType() {
  return provider_state().by_type;
}

const std::map<std::string, std::string, std::less<>>& NavigationHelper::MarkupByName() {
  return provider_state().by_name;
}

const platform::rtti::PropertyInfo* NavigationHelper::ProviderProperty() {
  return provider_state().provider_property;
}

const platform::rtti::FieldInfo* NavigationHelper::QueryProviderField() {
  return provider_state().query_provider_field;
}

bool NavigationHelper::ProvidersInstalled() {
  return provider_state().installed;
}

const std::optional<markup::PathMarkupProvider>& NavigationHelper::PreviousPathProvider() {
  return provider_state().previous_path;
}

const std::optional<markup::PathOnlyMarkupProvider>& NavigationHelper::PreviousPathOnlyProvider() {
  return provider_state().previous_path_only;
}

void NavigationHelper::SetMarkupForType(const Type& type, std::string markup_text) {
  ProviderState& state = provider_state();
  state.remember(state.by_type, &type);
  state.by_type[&type] = std::move(markup_text);
}

void NavigationHelper::SetMarkupForName(std::string name, std::string markup_text) {
  ProviderState& state = provider_state();
  // Copies the name into the record first; the next line moves it away.
  state.remember(state.by_name, name);
  state.by_name[std::move(name)] = std::move(markup_text);
}

void NavigationHelper::take_back_registrations() {
  ProviderState& state = provider_state();
  // The list is taken out before the walk, so the shared one is already empty while the maps are
  // being put back.
  auto replaced = std::move(state.replaced);
  state.replaced.clear();
  // Goes backwards so that the oldest markup wins. If a key held x and was registered with y and
  // then z, the list holds x, y; walking back puts in y and then x.
  for (auto entry = replaced.rbegin(); entry != replaced.rend(); ++entry) {
    auto put_back = [&entry](auto& map, const auto& key) {
      if (entry->markup) {
        map[key] = std::move(*entry->markup);
      } else {
        // The key held nothing before the scope, so it is removed rather than left with empty
        // text, which ProvideMarkup would return as markup.
        map.erase(key);
      }
    };
    if (const auto* type = std::get_if<const Type*>(&entry->key)) {
      put_back(state.by_type, *type);
    } else {
      put_back(state.by_name, std::get<std::string>(entry->key));
    }
  }
}

// Notes how many exceptions are already in flight, so a scope opened during unwinding reacts only
// to one thrown after it. The record is shared: opening a scope forgets what an earlier one still
// open had noted.
MarkupRegistrationScope::MarkupRegistrationScope() : exceptions_(std::uncaught_exceptions()) {
  provider_state().replaced.clear();
  provider_state().remembering = true;
}

MarkupRegistrationScope::~MarkupRegistrationScope() {
  // A higher count means the scope is being left by an exception, and its registrations are taken
  // back. On a normal exit they stay. The undo has to come before the list is cleared below.
  if (std::uncaught_exceptions() > exceptions_) {
    NavigationHelper::take_back_registrations();
  }
  provider_state().remembering = false;
  provider_state().replaced.clear();
}

void NavigationHelper::InstallMarkupProviders() {
  ProviderState& state = provider_state();
  if (state.installed) {
    return;
  }
  // Set before any hook is touched, so a second call changes nothing. Installing twice would store
  // our own provider as the previous one, and ProvideMarkup would then call itself without end for
  // an unregistered path.
  state.installed = true;
  markup::PathOnlyMarkupProvider path_only = [](const std::string& path) {
    return ProvideMarkupForPath(path);
  };
  markup::PathMarkupProvider path = [](const std::optional<std::string>& module,
                                       const std::string& resource_path) {
    return ProvideMarkup(module, resource_path);
  };
  if (const auto* property = state.provider_property) {
    // Read before the property is overwritten, because unregistered paths are still passed on to
    // this provider.
    Value current = property->get({});
    // The property takes either a provider given module and path or one given the path alone, and
    // gets the matching one. With any other type it is left as it is.
    if (is_named(property->property_type, names::kPathProviderType)) {
      if (current.is<markup::PathMarkupProvider>()) {
        state.previous_path = current.as<markup::PathMarkupProvider>();
      }
      property->set({}, Value(std::move(path)));
    } else if (is_named(property->property_type, names::kPathOnlyProviderType)) {
      if (current.is<markup::PathOnlyMarkupProvider>()) {
        state.previous_path_only = current.as<markup::PathOnlyMarkupProvider>();
      }
      property->set({}, Value(std::move(path_only)));
    }
  }
  // Does not depend on the property above: a loader with only the field, or with both, gets the
  // query provider as well.
  if (Value query_provider = MarkupQueryBridge::BuildQueryProvider();
      query_provider && state.query_provider_field != nullptr) {
    state.query_provider_field->set({}, query_provider);
  }
}

NavigationHelper::Markup NavigationHelper::ProvideMarkup(const std::optional<std::string>& assembly_name,
                                                         const std::string& path) {
  const ProviderState& state = provider_state();
  // The most exact match goes first: the path itself, then the full name of the type found for the
  // path, then the type object. Markup registered by name therefore wins over markup registered
  // for the same type.
  if (auto named = state.by_name.find(path); named != state.by_name.end()) {
    return named->second;
  }
  if (const Type* type = AssemblyTypeMap::FindTypeByMarkupPath(assembly_name, path)) {
    if (auto named = state.by_name.find(type->full_name()); named != state.by_name.end()) {
      return named->second;
    }
    if (auto typed = state.by_type.find(type); typed != state.by_type.end()) {
      return typed->second;
    }
  }
  // Both tests are needed: the optional may be unset, or it may hold an empty provider. Whatever
  // the earlier provider answers is final, even when it has no markup.
  if (state.previous_path && *state.previous_path) {
    return (*state.previous_path)(assembly_name, path);
  }
  if (state.previous_path_only && *state.previous_path_only) {
    return (*state.previous_path_only)(path);
  }
  return std::nullopt;
}

NavigationHelper::Markup NavigationHelper::ProvideMarkupForPath(const std::string& path) {
  // This kind of question names no module, so the type is looked up by path alone.
  return ProvideMarkup(std::nullopt, path);
}

}  // namespace varrowick::livelink
