#pragma once
// Shows new markup from the live link without restarting the application or losing its place, on the
// main thread. A page is rebuilt in place: a fresh instance of its type is built (from the markup the
// providers now answer with), and only then are its fields, content, resources and toolbar items moved
// into the page on screen, which keeps its identity, its view model and its place in the navigation
// stack; the handlers in the moved content run on the page kept. A shell is replaced by a fresh shell with
// the same item selected; the application's markup reloads its resources and then the page in front.
// A failure shows the link's one alert and leaves the page as it was.
//
// The markup registrations and the providers that answer with them live here too (markup_providers.cpp).
// Toolkit members are reached by name (navigation_names.h, ReflectionExtensions).

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "livelink/navigation/change_log.h"
#include "platform/markup/resource_loader.h"
#include "platform/rtti/rtti.h"

namespace platform::ui {
class EventArgs;
}

namespace varrowick::livelink {

// The plain event handler a page may keep in its before- and after-rebuild event fields.
using RebuildEventHandler =
    std::function<void(platform::rtti::Value sender, std::shared_ptr<platform::ui::EventArgs> args)>;

class NavigationHelper {
 public:
  using Value = platform::rtti::Value;
  using Type = platform::rtti::Type;
  using FieldList = std::vector<const platform::rtti::FieldInfo*>;
  using Markup = std::optional<std::string>;

  NavigationHelper() = delete;

  // --- Rebuilding ---

  // The application: loads its markup (when given), then reloads the page in front (a navigation page's
  // top page; a shell is replaced). A page or view: rebuilds it in place, or, when its type has no
  // parameterless constructor, loads the markup into it. `prepare` clears the old tree first; it runs only
  // once the fresh instance is built, and what it changed is put back when the load fails. True when the
  // target was rebuilt in place (always for the application). Failures show ShowError and answer false.
  static bool Reload(const Value& target, const Markup& markup, const ReloadPreparation& prepare = {});
  // Replaces the shell (the application's main page) by a fresh one of its type with the same item
  // selected. Failures (no current item, ...) go to the caller.
  static void ReloadShell(const Value& shell);
  // Builds a fresh instance of the page's type and moves its fields, content, resources and toolbar
  // items into the page. False when the type has no parameterless constructor or the rebuild failed.
  static bool RebuildPage(const Value& page, const Markup& markup, const ReloadPreparation& prepare = {});
  // Has the toolkit rebuild the target's element tree from the markup (through its markup-extensions
  // class, by name). InvalidOperationError when the toolkit has no such method.
  static void LoadMarkupInto(const Value& target, const std::string& markup);
  // The alert listing the failure's message and those of its inner failures, one per line (a failure of
  // a method invoked by name contributes only its inner failures). `source` is not used.
  static void ShowError(const Value& source, const std::exception_ptr& failure);
  // The content property that the type or its nearest base type names; none when no type does.
  static std::optional<std::string> GetContentPropertyName(const Type& type);

  // --- Transfers from the fresh instance to the page kept ---

  // Every instance field the run-time lists for `type` that is not read-only, read from `fresh` and,
  // when set, written into `existing`. A field that names the fresh instance itself names the page kept.
  static void CopyFields(const Value& existing, const Type& type, const Value& fresh);
  // The other way: the bindable values stored on the page kept go to the fresh instance, except the
  // content, the link's own attached property and values that are elements (which the page kept shows).
  static void CopyBindableValues(const Value& existing, const Value& fresh);
  // The fresh instance's resources, and its merged dictionaries, replace those of the page kept.
  static void CopyResources(const Value& existing, const Value& fresh);
  // Each content property of the type chain (base-most first) takes the fresh instance's content.
  static void CopyContent(const Value& existing, const Value& fresh);
  static void CopyContentProperty(const Value& existing, const Value& fresh, const Type& level,
                                  const platform::rtti::PropertyInfo& property, const Value& current);
  // Moves the children of one grid into another, keeping their rows, columns and spans.
  static void MoveGridChildren(const Value& source, const Value& target);
  static void CopyToolbarItems(const Value& existing, const Value& fresh);

  // --- Notifications around a rebuild ---

  static void NotifyBeforeRebuild(const Value& target, const FieldList& fields);
  static void NotifyAfterRebuild(const Value& target, const FieldList& fields);
  // Sets the binding context to none and back, so every binding is evaluated again.
  static void RefreshBindingContext(const Value& target);
  // Runs the target's parameterless methods whose names start with the reload-hook text.
  static void RunReloadHooks(const Value& target);

  // --- Further operations (no caller in the application) ---

  static void SelectFirstShellItem(const Value& shell);
  static void ClearShellItems(const Value& shell);
  static const platform::rtti::MethodInfo* FindNamedMethod(const Type& type);
  // Sets each named field of the target to the element of that name found through the toolkit.
  static void RebindNamedFields(const Value& target, const std::vector<std::string>& names);

  // --- Markup providers (markup_providers.cpp) ---

  static const std::map<const Type*, std::string>& MarkupByType();
  static const std::map<std::string, std::string, std::less<>>& MarkupByName();
  // The loader's static property holding the path-based provider, and its static field holding the
  // query-based one; none when the toolkit lacks them.
  static const platform::rtti::PropertyInfo* ProviderProperty();
  static const platform::rtti::FieldInfo* QueryProviderField();
  static bool ProvidersInstalled();
  static const std::optional<platform::markup::PathMarkupProvider>& PreviousPathProvider();
  static const std::optional<platform::markup::PathOnlyMarkupProvider>& PreviousPathOnlyProvider();

  static void SetMarkupForType(const Type& type, std::string markup);
  static void SetMarkupForName(std::string name, std::string markup);
  // Installs the providers into the toolkit on the first call; later calls do nothing.
  static void InstallMarkupProviders();
  // The markup registered for the path (by name), else for the type whose markup lives at the path (its
  // full name first, then the type), else what the provider installed before answers.
  static Markup ProvideMarkup(const std::optional<std::string>& assembly_name, const std::string& path);
  static Markup ProvideMarkupForPath(const std::string& path);
  // Puts back what the registrations made since the open MarkupRegistrationScope began replaced; nothing
  // when none is open.
  static void take_back_registrations();

 private:
  enum class Rebuild { Done, NotPossible, Failed };
  static Rebuild rebuild_in_place(const Value& page, const Markup& markup, const ReloadPreparation& prepare);
  static void reload_application(const Value& application, const Markup& markup,
                                 const ReloadPreparation& prepare);
  static void load_with_preparation(const Value& target, const Markup& markup,
                                    const ReloadPreparation& prepare);
};

// While one is alive (a frame being applied), the markup registrations remember what they replace, and a
// rebuild that fails takes the frame's registrations back: pages built later then build as the page on
// screen does, not from markup that cannot be built. Leaving the scope by an exception takes them back too.
class MarkupRegistrationScope {
 public:
  MarkupRegistrationScope();
  ~MarkupRegistrationScope();
  MarkupRegistrationScope(const MarkupRegistrationScope&) = delete;
  MarkupRegistrationScope& operator=(const MarkupRegistrationScope&) = delete;

 private:
  int exceptions_ = 0;
};

}  // namespace varrowick::livelink
