#include "livelink/rewriter/xml_rewriter.h"

#include "livelink/rewriter/detail/markup_reader.h"
#include "livelink/rewriter/detail/markup_writer.h"
#include "livelink/rewriter/rewrite_filters.h"

namespace varrowick::livelink {

using detail::MarkupReader;
using detail::MarkupWriter;

namespace names = rewrite_filters;

std::string XmlRewriter::Rewrite(std::string_view text, std::vector<std::string>& recorded_values) {
  MarkupReader reader(text);
  MarkupWriter writer;
  bool is_root = true;
  while (reader.read()) {
    CopyNode(reader, writer, is_root, recorded_values);
    if (reader.node_type() == XML_READER_TYPE_ELEMENT) {
      is_root = false;
    }
  }
  return writer.finish();
}

bool XmlRewriter::IsNamespaceDeclaration(const AttributeSnapshot& attribute) {
  return attribute.local_name == names::kNamespaceDeclaration ||
         attribute.prefix == names::kNamespaceDeclaration;
}

// What the reader gives as written is copied byte for byte: comments, CDATA sections, a processing
// instruction's target and content, and the document type declaration (taken from the text, as the
// reader gives its internal subset only as parsed declarations). What it gives only as parsed is
// written anew as equivalent XML: references in text and attribute values come resolved and are
// written as the writer escapes them, attribute values come normalized and are quoted with '"', the
// white space inside tags and between a processing instruction's target and content is not reported
// (one space is written before non-empty content), and the XML declaration is the writer's own.
void XmlRewriter::CopyNode(MarkupReader& reader, MarkupWriter& writer, bool is_root,
                           std::vector<std::string>& recorded_values) {
  switch (reader.node_type()) {
    case XML_READER_TYPE_ELEMENT:
      copy_element(reader, writer, is_root, recorded_values);
      break;
    case XML_READER_TYPE_END_ELEMENT:
      writer.full_end_element();
      break;
    // Whitespace between elements is kept as it stands.
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
      writer.Text(reader.Value());
      break;
    case XML_READER_TYPE_CDATA:
      writer.c_data(reader.Value());
      break;
    case XML_READER_TYPE_ENTITY_REFERENCE:
      writer.entity_reference(reader.Name());
      break;
    case XML_READER_TYPE_PROCESSING_INSTRUCTION:
      writer.processing_instruction(reader.Name(), reader.Value());
      break;
    case XML_READER_TYPE_DOCUMENT_TYPE:
      writer.document_type(reader.document_type());
      break;
    case XML_READER_TYPE_COMMENT:
      writer.comment(reader.Value());
      break;
    default:
      break;
  }
}

void XmlRewriter::copy_element(MarkupReader& reader, MarkupWriter& writer, bool is_root,
                               std::vector<std::string>& recorded_values) {
  writer.start_element(reader.prefix(), reader.local_name());
  const bool empty = reader.is_empty_element();

  std::vector<AttributeSnapshot> attributes;
  while (reader.move_to_next_attribute()) {
    attributes.push_back({reader.prefix(), reader.local_name(), reader.namespace_name(), reader.Value()});
  }
  if (!attributes.empty()) {
    reader.move_to_element();
  }
  const auto write = [&writer](const AttributeSnapshot& attribute) {
    writer.attribute(attribute.prefix, attribute.local_name, attribute.Value);
  };

  const AttributeSnapshot* default_declaration = nullptr;
  for (const auto& attribute : attributes) {
    if (attribute.local_name == names::kNamespaceDeclaration) {
      default_declaration = &attribute;
    }
  }
  if (default_declaration != nullptr) {
    write(*default_declaration);
  }
  for (const auto& attribute : attributes) {
    if (&attribute != default_declaration && IsNamespaceDeclaration(attribute) &&
        attribute.namespace_name != names::kDesignNamespace) {
      write(attribute);
    }
  }
  for (const auto& attribute : attributes) {
    if (IsNamespaceDeclaration(attribute) || attribute.namespace_name == names::kDesignNamespace ||
        (is_root && attribute.local_name == names::kClassAttribute)) {
      continue;
    }
    if (attribute.local_name == names::kNameAttribute && attribute.prefix == names::kMarkupPrefix) {
      recorded_values.push_back(attribute.Value);
    }
    write(attribute);
  }

  if (empty) {
    writer.end_element();
  }
}

}  // namespace varrowick::livelink
