#pragma once
// The fixed texts of sign-in, the menus, the shell and the static pages that code uses or that must equal
// a text elsewhere. The pages' markup writes the same texts; the tests hold the two together.

#include <string_view>

#include "items/pages/item_page_texts.h"

namespace varrowick {

// The sign-in failure alert. Its title is the failure title of the item pages' alerts; the message and
// the button are used nowhere else.
inline constexpr std::string_view kSignInFailureTitle = kFailureAlertTitle;
inline constexpr std::string_view kSignInFailureMessage =
    "The user name or the password was not accepted. Please check them and try again.";
inline constexpr std::string_view kSignInFailureButton = "Try again";
// Told when a sign-in attempt fails with an error instead of an answer (no network, a broken answer).
inline constexpr std::string_view kSignInErrorMessage =
    "The stock server could not be reached. Please check the connection and try again.";
// Told, with the failure alert's title and button, when a sign-in is refused before anything is sent
// because the server's address is plain http to another machine.
inline constexpr std::string_view kSignInInsecureMessage =
    "Varrowick signs in over https only, except to this machine";
// An alert other than the sign-in failure alert: the button of every such alert.
inline constexpr std::string_view kSignInErrorButton = kAlertButtonText;

// Placeholders of the sign-in page's user-name entry (also the overlay dialog's) and password entry.
inline constexpr std::string_view kUserNamePlaceholder = "User name";
inline constexpr std::string_view kPasswordPlaceholder = "Password";
inline constexpr std::string_view kSignInText = "Sign in";

// The side menu and the list menu page share a title; the side menu and the shell share a header.
inline constexpr std::string_view kMenuPageTitle = "Menu";
inline constexpr std::string_view kMenuHeaderText = "Varrowick";
inline constexpr std::string_view kSignOutText = "Sign out";
inline constexpr std::string_view kSignOutIcon = "signout.png";

// The side menu's entries. The item list entry's title is the item list page's title; its icon, and
// the scan entry's, are also the shell contents' icons.
inline constexpr std::string_view kItemListText = "Items";
inline constexpr std::string_view kItemListIcon = "items.png";
inline constexpr std::string_view kScanMenuText = "Scan an item";
inline constexpr std::string_view kScanIcon = "scan.png";
inline constexpr std::string_view kStaticPageMenuText = "About Varrowick";
inline constexpr std::string_view kStaticPageIcon = "page.png";

// The list menu page's entries: the item list view model's title and the link view model's title.
inline constexpr std::string_view kItemListViewModelTitle = "Stock";
inline constexpr std::string_view kOpenLinkTitle = "About";

// The links: the shell's link menu item and the external link page open the first, the link view model
// the second. Both lie under a reserved name that never resolves to a real host.
inline constexpr std::string_view kExternalLink = "https://varrowick.example/help";
inline constexpr std::string_view kOpenLinkAddress = "https://varrowick.example/about";

// The shell's route texts, each used only in its route map, and its two contents' routes.
inline constexpr std::string_view kSignInRoute = "signin";
inline constexpr std::string_view kItemListRoute = "items";
inline constexpr std::string_view kItemDetailRoute = "itemdetail";
inline constexpr std::string_view kAboutRoute = "about";
inline constexpr std::string_view kScanEntryRoute = "scanentry";
inline constexpr std::string_view kItemListContentRoute = "ItemListContent";
inline constexpr std::string_view kScanContentRoute = "ScanContent";

}  // namespace varrowick
