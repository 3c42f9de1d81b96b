#pragma once
// Everything the code that tools/markupc generates for a page uses. A compiled page's BuildLayout asks
// first whether markup is supplied at run time (then it loads that instead); otherwise it runs the
// steps of its construction plan, each resolved once into a function-local static.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/markup/build_steps.h"
#include "platform/markup/cell_template.h"
#include "platform/markup/markup_loader.h"
#include "platform/markup/markup_resource_attribute.h"
#include "platform/markup/named_elements.h"
#include "platform/markup/type_lookup.h"

namespace platform::markup::compiled {

// A namespace scope of generated code: the declarations of one element in front of the scope around it.
inline NamespaceTable namespaces(
    std::initializer_list<std::pair<const std::string, std::string>> declarations,
    NamespaceTable around = nullptr) {
  return std::make_shared<const NamespaceScope>(
      NamespaceDeclarations(declarations.begin(), declarations.end()), std::move(around));
}

// The page's root type check: the page class must be a kind of the markup's root element.
inline const rtti::Type& root_type(const rtti::Type& page_type, const TypeRef& root,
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
