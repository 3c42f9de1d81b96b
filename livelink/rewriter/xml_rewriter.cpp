#include "livelink/rewriter/xml_rewriter.h"

#include "livelink/rewriter/detail/markup_reader.h"
#include "livelink/rewriter/detail/markup_writer.h"
#include "livelink/rewriter/rewrite_filters.h"

namespace varrowick::livelink {

using detail::DocumentTypeDeclaration;
using detail::MarkupReader;
using detail::MarkupWriter;

namespace names = rewrite_filters;

std::string XmlRewriter::Rewrite(std::string_view text, std::vector<std::string>& recorded_values) {
  MarkupReader reader(text);
  MarkupWriter writer;
  bool is_root = true;
  while (reader.Read()) {
    CopyNode(reader, writer, is_root, recorded_values);
    if (reader.NodeType() == XML_READER_TYPE_ELEMENT) {
      is_root = false;
    }
  }
  return writer.Finish();
}

bool XmlRewriter::IsNamespaceDeclaration(const AttributeSnapshot& attribute) {
  return attribute.LocalName == names::kNamespaceDeclaration ||
         attribute.Prefix == names::kNamespaceDeclaration;
}

void XmlRewriter::CopyNode(MarkupReader& reader, MarkupWriter& writer, bool is_root,
                           std::vector<std::string>& recorded_values) {
  switch (reader.NodeType()) {
    case XML_READER_TYPE_ELEMENT:
      CopyElement(reader, writer, is_root, recorded_values);
      break;
    case XML_READER_TYPE_END_ELEMENT:
      writer.FullEndElement();
      break;
    // Whitespace between elements is kept as it stands.
    case XML_READER_TYPE_TEXT:
    case XML_READER_TYPE_WHITESPACE:
    case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
      writer.Text(reader.Value());
      break;
    case XML_READER_TYPE_CDATA:
      writer.CData(reader.Value());
      break;
    case XML_READER_TYPE_ENTITY_REFERENCE:
      writer.EntityReference(reader.Name());
      break;
    case XML_READER_TYPE_PROCESSING_INSTRUCTION:
      writer.ProcessingInstruction(reader.Name(), reader.Value());
      break;
    case XML_READER_TYPE_DOCUMENT_TYPE:
      writer.DocumentType(reader.DocumentType());
      break;
    case XML_READER_TYPE_COMMENT:
      writer.Comment(reader.Value());
      break;
    default:
      break;
  }
}

void XmlRewriter::CopyElement(MarkupReader& reader, MarkupWriter& writer, bool is_root,
                              std::vector<std::string>& recorded_values) {
  writer.StartElement(reader.Prefix(), reader.LocalName());
  const bool empty = reader.IsEmptyElement();

  std::vector<AttributeSnapshot> attributes;
  while (reader.MoveToNextAttribute()) {
    attributes.push_back({reader.Prefix(), reader.LocalName(), reader.NamespaceName(), reader.Value()});
  }
  if (!attributes.empty()) {
    reader.MoveToElement();
  }
  const auto write = [&writer](const AttributeSnapshot& attribute) {
    writer.Attribute(attribute.Prefix, attribute.LocalName, attribute.Value);
  };

  const AttributeSnapshot* default_declaration = nullptr;
  for (const auto& attribute : attributes) {
    if (attribute.LocalName == names::kNamespaceDeclaration) {
      default_declaration = &attribute;
    }
  }
  if (default_declaration != nullptr) {
    write(*default_declaration);
  }
  for (const auto& attribute : attributes) {
    if (&attribute != default_declaration && IsNamespaceDeclaration(attribute) &&
        attribute.NamespaceName != names::kDesignNamespace) {
      write(attribute);
    }
  }
  for (const auto& attribute : attributes) {
    if (IsNamespaceDeclaration(attribute) || attribute.NamespaceName == names::kDesignNamespace ||
        (is_root && attribute.LocalName == names::kClassAttribute)) {
      continue;
    }
    if (attribute.LocalName == names::kNameAttribute && attribute.Prefix == names::kMarkupPrefix) {
      recorded_values.push_back(attribute.Value);
    }
    write(attribute);
  }

  if (empty) {
    writer.EndElement();
  }
}

}  // namespace varrowick::livelink
