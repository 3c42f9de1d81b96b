#pragma once
// The pages of other libraries that the menus and the shell open, found by their registered names, so
// that no navigation code names their classes (navigation shares only the item pages' alert texts).

#include <string_view>

#include "platform/rtti/rtti.h"

namespace varrowick {

inline constexpr std::string_view kItemsPageTypeName = "Varrowick.ItemsPage";
inline constexpr std::string_view kItemDetailPageTypeName = "Varrowick.ItemDetailPage";
inline constexpr std::string_view kScanEntryPageTypeName = "Varrowick.ScanEntryPage";

// The registered page type of that name, or null (its module is not part of the program, or the name
// is no page's).
const platform::rtti::Type* find_page_type(std::string_view full_name);

}  // namespace varrowick
