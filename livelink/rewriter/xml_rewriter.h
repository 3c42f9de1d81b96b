#pragma once
// Copies page markup node by node into a new text that can be loaded into an existing page:
// namespace declarations first, design-time attributes and the root's class attribute left out, and
// the values of the element-name attribute collected beside the text. Keeps no state between calls.

#include <string>
#include <string_view>
#include <vector>

#include "livelink/rewriter/attribute_snapshot.h"
#include "livelink/rewriter/rewrite_error.h"

namespace varrowick::livelink {

namespace detail {
class MarkupReader;
class MarkupWriter;
}  // namespace detail

class XmlRewriter {
 public:
  XmlRewriter() = delete;

  // Returns the rewritten markup and appends the element names found to `recorded_values` (never
  // clearing it). Throws RewriteError for markup the XML reader refuses; names recorded before the
  // error stay in the list.
  static std::string Rewrite(std::string_view text, std::vector<std::string>& recorded_values);

  // True for xmlns="..." and xmlns:p="...".
  static bool IsNamespaceDeclaration(const AttributeSnapshot& attribute);

 private:
  static void CopyNode(detail::MarkupReader& reader, detail::MarkupWriter& writer, bool is_root,
                       std::vector<std::string>& recorded_values);
  static void copy_element(detail::MarkupReader& reader, detail::MarkupWriter& writer, bool is_root,
                           std::vector<std::string>& recorded_values);
};

}  // namespace varrowick::livelink
