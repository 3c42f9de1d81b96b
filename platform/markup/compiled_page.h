#pragma once
// Everything the code that tools/markupc generates for a page uses. A compiled page's BuildLayout asks
// first whether markup is supplied at run time (then it loads that instead); otherwise it runs the
// steps of its construction plan, held in constant tables and resolved once per unit (compiled_unit.h).

#include "platform/markup/build_steps.h"
#include "platform/markup/cell_template.h"
#include "platform/markup/compiled_unit.h"
#include "platform/markup/markup_loader.h"
#include "platform/markup/markup_resource_attribute.h"
#include "platform/markup/named_elements.h"
#include "platform/markup/type_lookup.h"

namespace platform::markup::compiled {

// The page's root type check: the page class must be a kind of the markup's root element.
inline const rtti::Type& root_type(const rtti::Type& page_type, const TypeText* root,
                                   SourcePosition position) {
  const rtti::Type& markup_root = find_type(root, position);
  if (!page_type.is_registered()) {
    throw MarkupError("the page class is not registered with run-time type information", position);
  }
  if (!markup_root.is_assignable_from(page_type)) {
    throw MarkupError("the page class '" + page_type.full_name() + "' is no " + markup_root.full_name(),
                      position);
  }
  return page_type;
}

}  // namespace platform::markup::compiled
