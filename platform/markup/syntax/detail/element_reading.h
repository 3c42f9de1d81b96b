#pragma once
// Internal to the planner: what one element of a markup document says, read once and used by every
// pass: its type, its directives, the member each attribute sets, and which child elements are values
// of property elements and which are content.

#include <optional>
#include <string>
#include <vector>

#include "platform/markup/syntax/extension_syntax.h"
#include "platform/markup/syntax/markup_plan.h"

namespace platform::markup::detail {

struct AttributeInfo {
  MemberRef member;
  AttributeValue value;
  SourcePosition position;
};

struct PropertyElementInfo {
  const MarkupElement* element;
  MemberRef member;
};

struct ElementInfo {
  int index = -1;  // the object it creates, once the objects pass has numbered it
  TypeRef type;
  std::string name;
  SourcePosition name_position;
  std::string key;
  std::string class_name;
  std::vector<AttributeInfo> attributes;
  std::vector<ConstructionArgument> construction_arguments;
  std::vector<PropertyElementInfo> property_elements;
  std::vector<const MarkupElement*> content;
  // Every element whose value goes to this one (property-element values and content), in document order.
  std::vector<const MarkupElement*> in_document_order;
  const MarkupElement* template_body = nullptr;
  std::optional<TypeRef> style_target;  // a Style: the type its setters set
};

// Reads `element`; `parent` is what its parent element says (a setter takes its style's target type).
ElementInfo read_element(const MarkupElement& element, const ElementInfo* parent);

bool is_toolkit_element(const MarkupElement& element, std::string_view local_name);
bool is_design(const MarkupElement& element);

// The element children of a property element (design-only ones left out).
std::vector<const MarkupElement*> values_of(const MarkupElement& property_element);

}  // namespace platform::markup::detail
