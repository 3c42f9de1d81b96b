#pragma once
// The toolkit's types and members that the navigation helper and the markup providers reach by name, and
// the fixed texts they use. The toolkit registers its members under exactly these names.

#include <string_view>

#include "livelink/reflection/toolkit_contract.h"

namespace varrowick::livelink::navigation_names {

// The shell, its current item and item collection, and the collection's index-of method. The item
// collection has the name that the item list's view model gives its items.
inline constexpr std::string_view kShellType = "Platform.Ui.Shell";
inline constexpr std::string_view kCurrentItemProperty = "CurrentItem";
inline constexpr std::string_view kItemsProperty = "Items";
inline constexpr std::string_view kIndexOfMethod = "IndexOf";

// The attribute that names an element class's content property, and the binding-context property.
inline constexpr std::string_view kContentPropertyAttributeType = "Platform.Ui.ContentPropertyAttribute";
inline constexpr std::string_view BindingContextProperty = "BindingContext";
// The element kinds the transfers test, and the toolbar items of a page.
inline constexpr std::string_view kElementType = "Platform.Ui.Element";
inline constexpr std::string_view kGridType = "Platform.Ui.Grid";
inline constexpr std::string_view kGridChildrenProperty = "Children";
inline constexpr std::string_view kGridAddMethod = "AddChild";

// Collections that a content property holds: their clear and add methods, and the two handlers a content
// owner may have for a reset of its children (sender and arguments; arguments only).
inline constexpr std::string_view kClearMethod = "Clear";
inline constexpr std::string_view kAddMethod = "Add";
inline constexpr std::string_view kChildrenResetHandler = "OnChildrenCollectionChanged";
inline constexpr std::string_view kChildrenResetNotice = "OnChildrenReset";

// The bindable value that is never handed from the page kept to the fresh instance (the content moves
// the other way), and the live link's own attached property (see PageAttachedProperty).
inline constexpr std::string_view kExcludedBindableProperty = "Content";
inline constexpr std::string_view kLinkPropertyDeclaringType = "Varrowick.PageAttachedProperty";

// A page's own notifications around a rebuild: an event field raised with (page, empty arguments), and a
// parameterless method the page's own type declares; and the test for the hooks that run after a rebuild
// (a name that starts with this text, in any letter case).
inline constexpr std::string_view kBeforeRebuildEventField = "BeforeReload";
inline constexpr std::string_view kBeforeRebuildMethod = "OnBeforeReload";
inline constexpr std::string_view kAfterRebuildEventField = "AfterReload";
inline constexpr std::string_view kAfterRebuildMethod = "OnAfterReload";
inline constexpr std::string_view kReloadHookPrefix = "OnPageReloaded";

// Loading markup into an existing element: the markup-extensions class, its generic load method (target,
// text) and the type argument it is made for.
inline constexpr std::string_view kMarkupExtensionsType = "Platform.Ui.Markup.MarkupExtensions";
inline constexpr std::string_view kLoadMethod = "LoadFromMarkup";
inline constexpr std::string_view kLoadTypeArgument = "Platform.Ui.BindableObject";
inline constexpr std::string_view kNoLoadMethodMessage =
    "The toolkit has no method that loads markup text into an existing element";

// The toolkit's generic find-element-by-name (element, name).
inline constexpr std::string_view kNameScopeExtensionsType = "Platform.Ui.Markup.NameScopeExtensions";
inline constexpr std::string_view kFindByNameMethod = "FindByName";
// The method FindNamedMethod looks for.
inline constexpr std::string_view kNamedMethod = toolkit_contract::kLayoutMethod;

// Failures: the kind that Reload and RebuildPage pass over (an operation cancelled on the way), and the
// kind that RebuildPage answers without an alert, by its simple name (a fresh instance that is not an
// element: Reload then loads the markup into the page itself, which shows its own failures).
inline constexpr std::string_view kSilentFailureName = "InvalidCastError";

// The diagnostic line of a reload, and the error alert's title and button; the button is the item
// pages' alert button.
inline constexpr std::string_view kReloadDiagnostic = "live link: reloading ";
inline constexpr std::string_view kErrorAlertTitle = "Page not updated";
inline constexpr std::string_view kErrorAlertButton = "OK";

// The resource loader and its provider hooks; the two forms of the path-based provider.
inline constexpr std::string_view kResourceLoaderType = "Platform.Ui.Markup.ResourceLoader";
inline constexpr std::string_view kProviderPropertyName = "MarkupProvider";
inline constexpr std::string_view kQueryProviderFieldName = "QueryProvider";
inline constexpr std::string_view kPathProviderType =
    "Platform.Func<Platform.String,Platform.String,Platform.String>";
inline constexpr std::string_view kPathOnlyProviderType = "Platform.Func<Platform.String,Platform.String>";

// The query-based provider: the query and response types with their members, and the generic function
// type it is made of.
inline constexpr std::string_view kQueryType = "Platform.Ui.Markup.ResourceLoadingQuery";
inline constexpr std::string_view kResponseType = "Platform.Ui.Markup.ResourceLoadingResponse";
inline constexpr std::string_view kQueryAssemblyNameProperty = "AssemblyName";
inline constexpr std::string_view kQueryResourcePathProperty = "ResourcePath";
inline constexpr std::string_view kResponseContentProperty = "ResourceContent";
inline constexpr std::string_view kFunctionTypeOpening = "Platform.Func<";
inline constexpr std::string_view kFunctionTypeSeparator = ",";
inline constexpr std::string_view kFunctionTypeClosing = ">";
// The class and static method the query-based provider calls: MarkupQueryBridge::CreateResponse.
inline constexpr std::string_view kBridgeType = "Varrowick.MarkupQueryBridge";
inline constexpr std::string_view kBridgeMethod = "CreateResponse";

}  // namespace varrowick::livelink::navigation_names
