/*
 * Gives the declared constants their values and registers each under its own name, both as a
 * static field for run-time type information and as a constant for markup. The header's two class
 * lists are expanded twice, first into definitions and then into registrations, so one list entry
 * keeps both in step.
 */
#include "core/resources/constants_table.h"

#include "platform/markup/markup_constants.h"
#include "platform/uikit/class_handle.h"

namespace varrowick {

const std::string ConstantsTable::MarkupPrefix = "x";
const std::string ConstantsTable::UIKitFramework = "UIKit";
const std::string ConstantsTable::QuartzFramework = "QuartzCore";

#define VARROWICK_DEFINE_HANDLE(Name, ClassName) \
  const std::int64_t ConstantsTable::Name = platform::uikit::class_handle(ClassName);
VARROWICK_UIKIT_CLASS_HANDLES(VARROWICK_DEFINE_HANDLE)
VARROWICK_QUARTZ_CLASS_HANDLES(VARROWICK_DEFINE_HANDLE)
#undef VARROWICK_DEFINE_HANDLE

// Each member is a static field, and a constant that markup may read ({x:Static local:ConstantsTable.Name}).
PLATFORM_RTTI_REGISTER(ConstantsTable, "Varrowick.ConstantsTable", "Varrowick") {
  // Generic over the pointer type, so one helper takes the address of a text or of a 64-bit
  // handle.
  auto member = [&type](const char* name, const auto* address) {
    type.static_field(name, address);
    platform::markup::register_constant<ConstantsTable>(name, address);
  };
#define VARROWICK_REGISTER_HANDLE(Name, ClassName) member(#Name, &ConstantsTable::Name);
  member("MarkupPrefix", &ConstantsTable::MarkupPrefix);
  member("UIKitFramework", &ConstantsTable::UIKitFramework);
  VARROWICK_UIKIT_CLASS_HANDLES(VARROWICK_REGISTER_HANDLE)
  member("QuartzFramework", &ConstantsTable::QuartzFramework);
  VARROWICK_QUARTZ_CLASS_HANDLES(VARROWICK_REGISTER_HANDLE)
#undef VARROWICK_REGISTER_HANDLE
}

}  // namespace varrowick
