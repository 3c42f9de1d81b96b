#include "core/resources/constants_table.h"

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

PLATFORM_RTTI_REGISTER(ConstantsTable, "Varrowick.ConstantsTable", "Varrowick") {
#define VARROWICK_REGISTER_HANDLE(Name, ClassName) type.static_field(#Name, &ConstantsTable::Name);
  type.static_field("MarkupPrefix", &ConstantsTable::MarkupPrefix);
  type.static_field("UIKitFramework", &ConstantsTable::UIKitFramework);
  VARROWICK_UIKIT_CLASS_HANDLES(VARROWICK_REGISTER_HANDLE)
  type.static_field("QuartzFramework", &ConstantsTable::QuartzFramework);
  VARROWICK_QUARTZ_CLASS_HANDLES(VARROWICK_REGISTER_HANDLE)
#undef VARROWICK_REGISTER_HANDLE
}

}  // namespace varrowick
