#pragma once
// The run-time names of the markup layer: its module and the namespace of its types.

#include <string_view>

#include "platform/rtti/builder.h"

namespace platform::markup {

inline constexpr std::string_view kModuleName = "Platform.Ui.Markup";

}  // namespace platform::markup

// Registers a class of the markup layer under "Platform.Ui.Markup.<Class>" in module "Platform.Ui.Markup".
#define PLATFORM_MARKUP_REGISTER(Class) \
  PLATFORM_RTTI_REGISTER(Class, "Platform.Ui.Markup." #Class, "Platform.Ui.Markup")
