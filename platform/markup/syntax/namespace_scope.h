#pragma once
// The namespace declarations in force at an element: its own, then those of the elements around it,
// innermost first. An element that declares namespaces adds one link in front of its parent's scope
// (the others share their parent's), so the scopes of a document take memory in proportion to the
// declarations it writes.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::markup {

// The namespace declarations one element writes: prefix ("" for the default) to namespace name.
using NamespaceDeclarations = std::map<std::string, std::string, std::less<>>;

class NamespaceScope {
 public:
  explicit NamespaceScope(NamespaceDeclarations declarations,
                          std::shared_ptr<const NamespaceScope> parent = nullptr);

  // The namespace name the prefix stands for (the innermost declaration wins); null when none
  // declares it.
  const std::string* find(std::string_view prefix) const;
  // Every prefix in force with the namespace it stands for.
  NamespaceDeclarations in_force() const;

  const NamespaceDeclarations& declarations() const { return declarations_; }
  const std::shared_ptr<const NamespaceScope>& parent() const { return parent_; }

 private:
  NamespaceDeclarations declarations_;
  std::shared_ptr<const NamespaceScope> parent_;
};

using NamespaceScopePtr = std::shared_ptr<const NamespaceScope>;

}  // namespace platform::markup
