#pragma once
// A markup text read into a small tree: elements with their namespace, attributes and text, each with
// the line and column where it starts. The run-time loader and the markup compiler read markup only
// through parse_markup, so both see the same tree.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/markup/syntax/markup_error.h"
#include "platform/markup/syntax/namespace_scope.h"

namespace platform::markup {

struct MarkupAttribute {
  std::string namespace_uri;  // empty for an attribute without prefix
  std::string prefix;
  std::string local_name;
  std::string value;
  SourcePosition position;  // of the attribute's name
};

struct MarkupElement {
  std::string namespace_uri;
  std::string prefix;
  std::string local_name;
  SourcePosition position;                  // of the '<' that opens it
  std::vector<MarkupAttribute> attributes;  // namespace declarations left out; in document order
  std::vector<MarkupElement> children;      // child elements in document order
  std::string text;                         // character content, trimmed; empty when it has children
  SourcePosition text_position;             // where the content starts
  NamespaceScopePtr namespaces;             // in force at the element

  // "prefix:local" or "local".
  std::string qualified_name() const;
};

struct MarkupDocument {
  MarkupElement root;
};

// Reads a markup text (UTF-8). MarkupError, with the position, for text that is not well-formed XML,
// declares a document type, mixes text with child elements or goes over a limit of markup_limits.h.
MarkupDocument parse_markup(std::string_view text);

}  // namespace platform::markup
