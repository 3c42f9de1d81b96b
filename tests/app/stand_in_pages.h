#pragma once
// The pages of other libraries that the main page and the menus open, stood in for while the program does
// not hold them: a plain content page registered, at run time, under the name of a page that is missing,
// so that a real page linked into the tests is always the one used.

#include <string>
#include <string_view>

#include "navigation/page_types.h"
#include "platform/rtti/builder.h"
#include "platform/ui/pages/page.h"

namespace varrowick::testing {

namespace detail {

template <int N>
class StandInPage : public platform::ui::ContentPage {
  PLATFORM_RTTI_OBJECT(StandInPage)
};

template <int N>
void stand_in_for(std::string_view full_name) {
  if (platform::rtti::Registry::instance().find_type(full_name) == nullptr) {
    platform::rtti::TypeBuilder<StandInPage<N>>(std::string(full_name), "Varrowick")
        .template base<platform::ui::ContentPage>()
        .constructor();
  }
}

}  // namespace detail

// Registers a stand-in for each of the item list, item detail and scan entry pages that is not
// registered; later calls do nothing.
inline void provide_stand_in_pages() {
  static const bool kProvided = [] {
    detail::stand_in_for<0>(kItemsPageTypeName);
    detail::stand_in_for<1>(kItemDetailPageTypeName);
    detail::stand_in_for<2>(kScanEntryPageTypeName);
    return true;
  }();
  (void)kProvided;
}

}  // namespace varrowick::testing
