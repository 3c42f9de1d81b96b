#pragma once
// The run-time markup loader: builds an existing object's element tree from markup text, by the same
// construction plan and the same steps that compiled pages run (build_steps.h), resolving every name as
// it goes. Only registered types can be created and only their registered public members set, so
// markup that arrives from outside (the live link) can do nothing else.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtti/rtti.h"

namespace platform::markup {

// Gives the markup of a page type at run time, or none (the "markup-text provider").
using TypeMarkupProvider = std::function<std::optional<std::string>(const rtti::Type* type)>;

class MarkupLoader final : public rtti::Object {
  PLATFORM_RTTI_OBJECT(MarkupLoader)
 public:
  // Builds `target`'s tree from the markup: the root's values and content are set anew, the collections
  // the markup fills are emptied first, and a new name scope holds the names. MarkupError (with line
  // and column) for malformed markup, unknown types, members or handler methods and texts that do not
  // convert; the failure kinds of compiled construction (see build_steps.h) pass unchanged.
  static void load(rtti::Object& target, std::string_view text);

  // Loads the markup of `type` into `target`: the text that a provider supplies for the type's markup
  // resource (ResourceLoader), else the markup-text provider's, else the resource embedded in the
  // type's module. InvalidOperationError when there is none.
  static void load_for_type(rtti::Object& target, const rtti::Type& type);

  // The markup-text provider; none is installed until one is set (an empty function uninstalls it).
  static const TypeMarkupProvider& markup_text_provider();
  static void set_markup_text_provider(TypeMarkupProvider provider);

  // Whether markup for a compiled page is supplied at run time, which makes its BuildLayout load that
  // markup instead of building its compiled layout: a resource-loader provider answers for (module,
  // path, page), or the markup-text provider answers for the page's type.
  static bool provides_markup(std::string_view module, std::string_view path, rtti::Object& page);
};

}  // namespace platform::markup
