// The types of the core module: the base object, the built-in values, modules and the application domain.

#include "platform/rtti/builder.h"

namespace platform::rtti {
namespace {
// A compile-time constant, so it is ready before the registrations below run as start-up
// initializers.
constexpr const char* kCore = "Platform.Core";
}  // namespace

PLATFORM_RTTI_REGISTER(Object, "Platform.Object", kCore) {
  // Object counts as its own base in is_base_of_v, so this constructor yields a shared_ptr, not a
  // plain value.
  type.constructor();
}
// An empty body still defines the type's name, module and kind. Keep one registration per line:
// the macro builds its variable's name from __LINE__.
PLATFORM_RTTI_REGISTER(bool, "Platform.Boolean", kCore) {}
PLATFORM_RTTI_REGISTER(std::int32_t, "Platform.Int32", kCore) {}
PLATFORM_RTTI_REGISTER(std::int64_t, "Platform.Int64", kCore) {}
PLATFORM_RTTI_REGISTER(double, "Platform.Double", kCore) {}
PLATFORM_RTTI_REGISTER(std::string, "Platform.String", kCore) {}
PLATFORM_RTTI_REGISTER(const Type*, "Platform.Type", kCore) {}
PLATFORM_RTTI_REGISTER(Enumerable, "Platform.Collections.IEnumerable", kCore) {}
PLATFORM_RTTI_REGISTER(Array, "Platform.Array", kCore) {
  type.implements<Enumerable>();
}
PLATFORM_RTTI_REGISTER(Assembly, "Platform.Reflection.Assembly", kCore) {
  type.property("Name", [](const Assembly& assembly) { return assembly.name(); });
}
PLATFORM_RTTI_REGISTER(AppDomain, "Platform.AppDomain", kCore) {
  // Reading CurrentDomain ignores the target; its result then serves as the target of
  // GetAssemblies, which throws on null.
  type.static_property("CurrentDomain", [] { return AppDomain::current_domain(); })
      .method("GetAssemblies", &AppDomain::get_assemblies);
}

}  // namespace platform::rtti
