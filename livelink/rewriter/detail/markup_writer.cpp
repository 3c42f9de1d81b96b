#include "livelink/rewriter/detail/markup_writer.h"

#include "livelink/rewriter/rewrite_error.h"

namespace varrowick::livelink::detail {
namespace {

const xmlChar* Chars(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

const xmlChar* CharsOrNull(const std::string& text) {
  return text.empty() ? nullptr : Chars(text);
}

const xmlChar* CharsOrNull(const std::optional<std::string>& text) {
  return text ? Chars(*text) : nullptr;
}

}  // namespace

MarkupWriter::MarkupWriter() : buffer_(xmlBufferCreate()) {
  if (buffer_) {
    writer_.reset(xmlNewTextWriterMemory(buffer_.get(), 0));
  }
  if (!writer_) {
    throw RewriteError("the XML writer could not be created");
  }
  // Naming the encoding lets attribute values keep their characters; unnamed, the writer turns
  // every non-ASCII character of an attribute into a character reference.
  Check(xmlTextWriterStartDocument(writer_.get(), nullptr, "UTF-8", nullptr), "the XML declaration");
}

void MarkupWriter::Check(int result, const char* what) const {
  if (result < 0) {
    throw RewriteError(std::string("the XML writer refused ") + what);
  }
}

// No namespace name is passed: the declarations are copied as attributes, and the writer would
// otherwise add a second one of its own.
void MarkupWriter::StartElement(const std::string& prefix, const std::string& local_name) {
  Check(xmlTextWriterStartElementNS(writer_.get(), CharsOrNull(prefix), Chars(local_name), nullptr),
        "an element");
}

void MarkupWriter::Attribute(const std::string& prefix, const std::string& local_name,
                             const std::string& value) {
  Check(xmlTextWriterWriteAttributeNS(writer_.get(), CharsOrNull(prefix), Chars(local_name), nullptr,
                                      Chars(value)),
        "an attribute");
}

void MarkupWriter::EndElement() {
  Check(xmlTextWriterEndElement(writer_.get()), "an element end");
}

void MarkupWriter::FullEndElement() {
  Check(xmlTextWriterFullEndElement(writer_.get()), "an element end");
}

void MarkupWriter::Text(const std::string& text) {
  Check(xmlTextWriterWriteString(writer_.get(), Chars(text)), "text");
}

// A section cannot hold "]]>" (the reader gives adjacent sections as one value): the text is split
// after each "]]" that a ">" follows, into sections that read back as the one text.
void MarkupWriter::CData(const std::string& text) {
  std::size_t start = 0;
  for (auto end = text.find("]]>"); end != std::string::npos; end = text.find("]]>", end + 1)) {
    Check(xmlTextWriterWriteCDATA(writer_.get(), Chars(text.substr(start, end + 2 - start))),
          "a CDATA section");
    start = end + 2;
  }
  Check(xmlTextWriterWriteCDATA(writer_.get(), Chars(text.substr(start))), "a CDATA section");
}

// The writer has no call for entity references.
void MarkupWriter::EntityReference(const std::string& name) {
  Check(xmlTextWriterWriteRaw(writer_.get(), Chars("&" + name + ";")), "an entity reference");
}

void MarkupWriter::ProcessingInstruction(const std::string& target, const std::string& content) {
  Check(xmlTextWriterWritePI(writer_.get(), Chars(target), Chars(content)), "a processing instruction");
}

void MarkupWriter::DocumentType(const DocumentTypeDeclaration& declaration) {
  Check(xmlTextWriterWriteDTD(writer_.get(), Chars(declaration.name), CharsOrNull(declaration.public_id),
                              CharsOrNull(declaration.system_id), CharsOrNull(declaration.internal_subset)),
        "a document type");
}

void MarkupWriter::Comment(const std::string& text) {
  Check(xmlTextWriterWriteComment(writer_.get(), Chars(text)), "a comment");
}

std::string MarkupWriter::Finish() {
  Check(xmlTextWriterFlush(writer_.get()), "to flush");
  const xmlChar* content = xmlBufferContent(buffer_.get());
  return content ? std::string(reinterpret_cast<const char*>(content),
                               static_cast<std::size_t>(xmlBufferLength(buffer_.get())))
                 : std::string();
}

}  // namespace varrowick::livelink::detail
