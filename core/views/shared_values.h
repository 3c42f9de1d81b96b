#pragma once
// Values that several parts of the program must share exactly: the light named colour that page layouts
// take straight from the toolkit, and the names of the platforms the live page-update link knows.

#include <array>
#include <string_view>

#include "platform/ui/values/color.h"

namespace varrowick {

// The shared named colour: panel and header backgrounds, light bar texts and one thin line view use this
// one toolkit colour (not the application resources' named colour). Markup names it by SharedColorName.
inline constexpr std::string_view kSharedColorName = "WhiteSmoke";
inline constexpr platform::ui::Color kSharedColor = platform::ui::Color::WhiteSmoke;

// The platforms the live page-update link starts on; the first two are the ones PlatformStyledView
// styles for.
inline constexpr std::array<std::string_view, 9> kKnownPlatformNames = {
    "iOS", "Android", "UWP", "macOS", "GTK", "Tizen", "WPF", "watchOS", "tvOS"};

}  // namespace varrowick
