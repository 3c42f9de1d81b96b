#pragma once
// The names of the application's embedded images (resources of the shared module). Page markup gives the
// same texts as image sources.

#include <array>
#include <string_view>

namespace varrowick::images {

inline constexpr std::string_view Items = "items.png";
inline constexpr std::string_view kScan = "scan.png";
inline constexpr std::string_view kAbout = "about.png";
inline constexpr std::string_view kHeader = "header.png";
inline constexpr std::string_view kPlus = "plus.png";
inline constexpr std::string_view kMinus = "minus.png";
inline constexpr std::string_view kLogo = "logo.png";
inline constexpr std::string_view SignOut = "signout.png";
inline constexpr std::string_view Link = "link.png";
inline constexpr std::string_view Page = "page.png";

inline constexpr std::array<std::string_view, 10> kAll = {Items,  kScan, kAbout,  kHeader, kPlus,
                                                          kMinus, kLogo, SignOut, Link,    Page};

}  // namespace varrowick::images
