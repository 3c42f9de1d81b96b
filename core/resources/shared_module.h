#pragma once
// The application's shared module: its types register under it and its embedded resources live in it.

#include <string_view>

namespace varrowick {

inline constexpr std::string_view kSharedModuleName = "Varrowick";

}  // namespace varrowick
