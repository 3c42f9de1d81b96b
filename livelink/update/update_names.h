#pragma once
// The toolkit's types and members that the page update reaches by name, and its fixed texts.

#include <string_view>

#include "livelink/navigation/navigation_names.h"
#include "livelink/reflection/toolkit_contract.h"

namespace varrowick::livelink::update_names {

// Record names that end with this carry text that is not markup: kept as it arrived.
inline constexpr std::string_view kNonMarkupSuffix = ".txt";

// Layouts stand for the page being updated until a markup owner above them is found; their children are
// read through their children property.
inline constexpr std::string_view kRootCandidateType = "Platform.Ui.Layout";
inline constexpr std::string_view kChildrenProperty = "Children";

// A visual element's navigation, whose two page stacks are walked as further roots.
inline constexpr std::string_view kAttachedCollectionsProperty = "Navigation";
inline constexpr std::string_view kFirstAttachedCollection = "NavigationStack";
inline constexpr std::string_view kSecondAttachedCollection = "ModalStack";

// Elements whose items or content are not among their logical children when they have none: the shell
// section's items (the name item collections have everywhere), the shell content's page.
inline constexpr std::string_view kItemListType = "Platform.Ui.ShellSection";
inline constexpr std::string_view kItemCollectionProperty = "Items";
inline constexpr std::string_view kContentHolderType = "Platform.Ui.ShellContent";
inline constexpr std::string_view kContentProperty = "Content";

// The pop-up pages above the main page: further roots of the walk.
inline constexpr std::string_view kExtraRootsType = "Platform.Ui.Popup.PopupNavigation";
inline constexpr std::string_view kExtraRootsProperty = "ShownPopups";

// Container pages whose pages are updated each (the first by a property, the second through a field).
inline constexpr std::string_view kFirstContainerType = "Platform.Ui.TabbedPage";
inline constexpr std::string_view kContainerItemsProperty = "Children";
inline constexpr std::string_view kSecondContainerType = "Platform.Ui.CarouselPage";
inline constexpr std::string_view kSecondContainerField = "pages_";

// The shell is the one the navigation helper replaces; a property's static field is found by its name
// and the bindable-property suffix (AssemblyTypeMap::FindPropertyField).
inline constexpr std::string_view kShellType = navigation_names::kShellType;
inline constexpr std::string_view kPropertyFieldSuffix = toolkit_contract::kBindablePropertyFieldSuffix;

}  // namespace varrowick::livelink::update_names
