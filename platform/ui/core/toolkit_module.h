#pragma once
// The run-time names of the toolkit: its module and the namespace prefix of its types.

#include <string_view>

#include "platform/rtti/builder.h"

namespace platform::ui {

inline constexpr std::string_view kModuleName = "Platform.Ui";
inline constexpr std::string_view kNamespacePrefix = "Platform.Ui.";
// The suffix of the static field that holds a bindable property ("TextProperty" for "Text").
inline constexpr std::string_view kPropertyFieldSuffix = "Property";

}  // namespace platform::ui

// Registers a toolkit class under "Platform.Ui.<Class>" in module "Platform.Ui".
#define PLATFORM_UI_REGISTER(Class) PLATFORM_RTTI_REGISTER(Class, "Platform.Ui." #Class, "Platform.Ui")
