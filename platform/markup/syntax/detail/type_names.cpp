// How a qualified type name in markup becomes the full names a type may have.

#include <algorithm>

#include "platform/markup/syntax/detail/type_names.h"
#include "platform/markup/syntax/markup_format.h"
#include "platform/markup/syntax/markup_plan.h"

namespace platform::markup::detail {

// Each fixed name must match the whole URI exactly, so a difference in case falls through to the
// last throw. Only a "using:" name fills in the name and module.
TypeNamespace classify_namespace(std::string_view uri, SourcePosition position) {
  if (uri == format::kToolkitNamespace) {
    return {NamespaceKind::Toolkit, {}, {}};
  }
  if (uri == format::kMarkupNamespace) {
    return {NamespaceKind::Markup, {}, {}};
  }
  if (uri == format::kDesignNamespace) {
    return {NamespaceKind::Design, {}, {}};
  }
  if (uri.starts_with(format::kUsingScheme)) {
    std::string_view rest = uri.substr(format::kUsingScheme.size());
    TypeNamespace result{NamespaceKind::Program, std::string(rest), {}};
    // The first ";module=" splits the text: "using:App.Core;module=Main" leaves
    // "App.Core;module=Main", the option is found at 8, and the name becomes "App.Core", the
    // module "Main". Without the option the module stays empty.
    if (auto option = rest.find(format::kModuleOption); option != std::string_view::npos) {
      result.name = std::string(rest.substr(0, option));
      result.module = std::string(rest.substr(option + format::kModuleOption.size()));
    }
    // Tested after the split, so that "using:;module=Main" is refused as well as a bare "using:".
    if (result.name.empty()) {
      throw MarkupError("the namespace '" + excerpt(uri) + "' names no type namespace", position);
    }
    return result;
  }
  if (uri.empty()) {
    throw MarkupError("the element is in no namespace: declare xmlns=\"" +
                          std::string(format::kToolkitNamespace) + "\" or a prefix",
                      position);
  }
  throw MarkupError("unknown markup namespace '" + excerpt(uri) + "'", position);
}

// Builds names only and does not check that such a type exists. The order of the candidates
// matters: for the toolkit, "Button" gives "Platform.Ui.Button" first, then
// "Platform.Ui.Markup.Button".
TypeRef type_in(const TypeNamespace& space, std::string_view local, std::string_view generic_suffix,
                std::string written, SourcePosition position) {
  TypeRef ref;
  ref.written = std::move(written);
  switch (space.kind) {
    case NamespaceKind::Toolkit:
      for (auto name : format::kToolkitTypeNamespaces) {
        ref.candidates.push_back(std::string(name) + "." + std::string(local) + std::string(generic_suffix));
      }
      break;
    case NamespaceKind::Program: {
      std::string full = space.name + "." + std::string(local) + std::string(generic_suffix);
      // With a module the candidate reads "App.Core.Item, Main"; an empty module leaves the bare
      // type name.
      ref.candidates.push_back(space.module.empty() ? full : full + ", " + space.module);
      break;
    }
    case NamespaceKind::Markup: {
      auto it = std::find_if(format::kBuiltInTypes.begin(), format::kBuiltInTypes.end(),
                             [&](const auto& entry) { return entry.first == local; });
      // No built-in type is generic, so a suffix is refused even when the local name is in the
      // table.
      if (it == format::kBuiltInTypes.end() || !generic_suffix.empty()) {
        throw MarkupError("the markup namespace has no type '" + excerpt(local) + "'", position);
      }
      ref.candidates.emplace_back(it->second);
      break;
    }
    case NamespaceKind::Design:
      throw MarkupError("the design namespace has no types", position);
  }
  return ref;
}

// Splits at the first colon only: "a:b:c" gives "a" and "b:c". Both parts are views into the
// argument, whose text must outlive them.
std::pair<std::string_view, std::string_view> split_prefix(std::string_view qualified) {
  auto colon = qualified.find(':');
  if (colon == std::string_view::npos) {
    return {{}, qualified};
  }
  return {qualified.substr(0, colon), qualified.substr(colon + 1)};
}

// The result is a view of the string the scope's lookup points to, so use it while that string
// lives.
std::string_view namespace_of_prefix(std::string_view prefix, const NamespaceScope& namespaces,
                                     SourcePosition position) {
  const std::string* name = namespaces.find(prefix);
  if (name == nullptr) {
    if (prefix.empty()) {
      throw MarkupError("no default namespace is declared", position);
    }
    throw MarkupError("the prefix '" + excerpt(prefix) + "' is not declared", position);
  }
  return *name;
}

}  // namespace platform::markup::detail

namespace platform::markup {

TypeRef resolve_type_name(std::string_view qualified, const NamespaceScope& namespaces,
                          SourcePosition position) {
  auto trimmed = qualified;
  // Only spaces are dropped here; a tab or line break stays part of the name.
  while (!trimmed.empty() && trimmed.front() == ' ') {
    trimmed.remove_prefix(1);
  }
  while (!trimmed.empty() && trimmed.back() == ' ') {
    trimmed.remove_suffix(1);
  }
  auto [prefix, local] = detail::split_prefix(trimmed);
  // Catches a blank name as well as a prefix with nothing after it, such as "x:".
  if (local.empty()) {
    throw MarkupError("a type name is empty", position);
  }
  auto space =
      detail::classify_namespace(detail::namespace_of_prefix(prefix, namespaces, position), position);
  // The generic suffix is empty because type arguments are not read here.
  return detail::type_in(space, local, {}, std::string(trimmed), position);
}

}  // namespace platform::markup
