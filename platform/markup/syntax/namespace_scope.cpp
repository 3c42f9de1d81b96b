/*
 * Resolves namespace prefixes by walking a linked chain of scopes from this one outwards, so an
 * inner declaration hides an outer one of the same prefix.
 */
#include "platform/markup/syntax/namespace_scope.h"

namespace platform::markup {

NamespaceScope::NamespaceScope(NamespaceDeclarations declarations,
                               std::shared_ptr<const NamespaceScope> parent)
    : declarations_(std::move(declarations)), parent_(std::move(parent)) {}

const std::string* NamespaceScope::find(std::string_view prefix) const {
  for (const NamespaceScope* scope = this; scope != nullptr; scope = scope->parent_.get()) {
    if (auto it = scope->declarations_.find(prefix); it != scope->declarations_.end()) {
      // Points into the map of the scope that declares the prefix, so it is valid only while that
      // scope lives.
      return &it->second;
    }
  }
  return nullptr;
}

NamespaceDeclarations NamespaceScope::in_force() const {
  NamespaceDeclarations all;
  for (const NamespaceScope* scope = this; scope != nullptr; scope = scope->parent_.get()) {
    all.insert(scope->declarations_.begin(), scope->declarations_.end());  // inner ones are already in
  }
  return all;
}

}  // namespace platform::markup
