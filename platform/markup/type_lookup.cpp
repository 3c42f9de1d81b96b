/*
 * Resolves the type names of markup to registered types and decides which types markup may create.
 * The lookups all go through first_registered, which tries the candidate full names in order;
 * try_find_type passes on its null, while both find_type overloads turn it into a MarkupError.
 * markup_can_create is a separate question that no lookup here asks, so code that creates an
 * object from a found type has to ask it itself.
 */
#include "platform/markup/type_lookup.h"

#include "platform/markup/markup_extension.h"
#include "platform/ui/binding/binding.h"
#include "platform/ui/elements/resource_dictionary.h"
#include "platform/ui/elements/style.h"
#include "platform/ui/pages/application.h"
#include "platform/ui/pages/master_detail_page.h"
#include "platform/ui/shell/shell.h"
#include "platform/ui/values/on_platform.h"
#include "platform/ui/views/cells.h"

namespace platform::markup {

namespace {

// The first registered candidate full name; null when none is registered.
template <class Candidates>
const rtti::Type* first_registered(const Candidates& candidates) {
  auto& registry = rtti::Registry::instance();
  for (const auto& candidate : candidates) {
    const std::string_view name = candidate;
    // A comma marks a qualified name: "A.B, C" goes to resolve_qualified, plain "A.B" to
    // find_type.
    const rtti::Type* found = name.find(',') != std::string_view::npos ? registry.resolve_qualified(name)
                                                                       : registry.find_type(name);
    if (found != nullptr) {
      return found;
    }
  }
  return nullptr;
}

// Lists the candidates in the order they were tried, so the message for "X" may end in "(looked
// for A.X, B.X)".
template <class Candidates>
[[noreturn]] void unknown_type(std::string_view written, const Candidates& candidates,
                               SourcePosition position) {
  std::string tried;
  for (const auto& candidate : candidates) {
    if (!tried.empty()) {
      tried += ", ";
    }
    tried += excerpt(candidate);
  }
  throw MarkupError("unknown type '" + excerpt(written) + "' (looked for " + tried + ")", position);
}

}  // namespace

const rtti::Type* try_find_type(const TypeRef& type) {
  return first_registered(type.candidates);
}

const rtti::Type& find_type(const TypeRef& type, SourcePosition position) {
  if (const rtti::Type* found = first_registered(type.candidates)) {
    return *found;
  }
  unknown_type(type.written, type.candidates, position);
}

const rtti::Type& find_type(const compiled::TypeText* type, SourcePosition position) {
  // A null type is treated as a default TypeText, so it ends in the same MarkupError instead of
  // being dereferenced.
  const compiled::TypeText none;
  const compiled::TypeText& named = type != nullptr ? *type : none;
  if (const rtti::Type* found = first_registered(named.candidates)) {
    return *found;
  }
  unknown_type(named.written, named.candidates, position);
}

bool markup_can_create(const rtti::Type& type) {
  // The refusals come before the permissions: a type derived from one of these roots is refused
  // even when a kind below would admit it.
  for (const rtti::Type* root : {&rtti::type_of<ui::Application>(), &rtti::type_of<ui::MasterDetailPage>(),
                                 &rtti::type_of<ui::Shell>()}) {
    if (root->is_assignable_from(type)) {
      return false;
    }
  }
  // One matching kind is enough, and derived types match too. Anything else falls through to
  // false, so a new kind of building block must be added here before markup can create it.
  for (const rtti::Type* kind : {&rtti::type_of<ui::BindableObject>(), &rtti::type_of<ui::Style>(),
                                 &rtti::type_of<ui::Setter>(), &rtti::type_of<ui::ResourceDictionary>(),
                                 &rtti::type_of<ui::DataTemplate>(), &rtti::type_of<ui::OnPlatformBase>(),
                                 &rtti::type_of<ui::BindingBase>(), &rtti::type_of<IMarkupExtension>()}) {
    if (kind->is_assignable_from(type)) {
      return true;
    }
  }
  return false;
}

}  // namespace platform::markup
