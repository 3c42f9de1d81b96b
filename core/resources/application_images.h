#pragma once
// The names of the application's embedded images (resources of the shared module). Page markup gives the
// same texts as image sources.

#include <array>
#include <string_view>

namespace varrowick::images {

inline constexpr std::string_view Items = "items.png";
inline constexpr std::string_view Scan = "scan.png";
inline constexpr std::string_view About = "about.png";
inline constexpr std::string_view Header = "header.png";
inline constexpr std::string_view Plus = "plus.png";
inline constexpr std::string_view Minus = "minus.png";
inline constexpr std::string_view Logo = "logo.png";
inline constexpr std::string_view SignOut = "signout.png";
inline constexpr std::string_view Link = "link.png";
inline constexpr std::string_view Page = "page.png";

inline constexpr std::array<std::string_view, 10> All = {Items, Scan, About,   Header, Plus,
                                                         Minus, Logo, SignOut, Link,   Page};

}  // namespace varrowick::images
