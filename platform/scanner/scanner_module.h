#pragma once
// The run-time names of the scanner package: its module and the prefix of its types' full names.

#include <string_view>

#include "platform/rtti/builder.h"

namespace platform::scanner {

inline constexpr std::string_view kModuleName = "Platform.Ui.Scanner";

}  // namespace platform::scanner

// Registers a class of the package under "Platform.Ui.Scanner.<Class>" in module "Platform.Ui.Scanner".
#define PLATFORM_SCANNER_REGISTER(Class) \
  PLATFORM_RTTI_REGISTER(Class, "Platform.Ui.Scanner." #Class, "Platform.Ui.Scanner")
