/*
 * Looks a type up by its registered name and passes it on only when a Page variable could hold it.
 */
#include "navigation/page_types.h"

#include "platform/ui/pages/page.h"

namespace varrowick {

const platform::rtti::Type* find_page_type(std::string_view full_name) {
  const auto* type = platform::rtti::Registry::instance().find_type(full_name);
  // The null test must come first, because the assignability test dereferences the result.
  if (type == nullptr || !platform::rtti::type_of<platform::ui::Page>().is_assignable_from(*type)) {
    return nullptr;
  }
  return type;
}

}  // namespace varrowick
