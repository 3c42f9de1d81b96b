#include "livelink/rewriter/detail/markup_writer.h"

#include "livelink/rewriter/rewrite_error.h"

namespace varrowick::livelink::detail {
namespace {

const xmlChar* chars(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

const xmlChar* chars_or_null(const std::string& text) {
  return text.empty() ? nullptr : chars(text);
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
  check(xmlTextWriterStartDocument(writer_.get(), nullptr, "UTF-8", nullptr), "the XML declaration");
}

void MarkupWriter::check(int result, const char* what) const {
  if (result < 0) {
    throw RewriteError(std::string("the XML writer refused ") + what);
  }
}

// No namespace name is passed: the declarations are copied as attributes, and the writer would
// otherwise add a second one of its own.
void MarkupWriter::start_element(const std::string& prefix, const std::string& local_name) {
  check(xmlTextWriterStartElementNS(writer_.get(), chars_or_null(prefix), chars(local_name), nullptr),
        "an element");
}

void MarkupWriter::attribute(const std::string& prefix, const std::string& local_name,
                             const std::string& value) {
  check(xmlTextWriterWriteAttributeNS(writer_.get(), chars_or_null(prefix), chars(local_name), nullptr,
                                      chars(value)),
        "an attribute");
}

void MarkupWriter::end_element() {
  check(xmlTextWriterEndElement(writer_.get()), "an element end");
}

void MarkupWriter::full_end_element() {
  check(xmlTextWriterFullEndElement(writer_.get()), "an element end");
}

void MarkupWriter::Text(const std::string& text) {
  check(xmlTextWriterWriteString(writer_.get(), chars(text)), "text");
}

// A section cannot hold "]]>" (the reader gives adjacent sections as one value): the text is split
// after each "]]" that a ">" follows, into sections that read back as the one text.
void MarkupWriter::c_data(const std::string& text) {
  std::size_t start = 0;
  for (auto end = text.find("]]>"); end != std::string::npos; end = text.find("]]>", end + 1)) {
    check(xmlTextWriterWriteCDATA(writer_.get(), chars(text.substr(start, end + 2 - start))),
          "a CDATA section");
    start = end + 2;
  }
  check(xmlTextWriterWriteCDATA(writer_.get(), chars(text.substr(start))), "a CDATA section");
}

// The writer has no call for entity references.
void MarkupWriter::entity_reference(const std::string& name) {
  check(xmlTextWriterWriteRaw(writer_.get(), chars("&" + name + ";")), "an entity reference");
}

// The reader gives a processing instruction's target and content without the white space between them:
// it is written as one space, and not at all before empty content (the writer would write a space for
// any content given, even an empty one).
void MarkupWriter::processing_instruction(const std::string& target, const std::string& content) {
  check(xmlTextWriterWritePI(writer_.get(), chars(target), chars_or_null(content)),
        "a processing instruction");
}

void MarkupWriter::document_type(const std::string& written) {
  check(xmlTextWriterWriteRaw(writer_.get(), chars(written)), "a document type");
}

void MarkupWriter::comment(const std::string& text) {
  check(xmlTextWriterWriteComment(writer_.get(), chars(text)), "a comment");
}

std::string MarkupWriter::finish() {
  check(xmlTextWriterFlush(writer_.get()), "to flush");
  const xmlChar* content = xmlBufferContent(buffer_.get());
  return content ? std::string(reinterpret_cast<const char*>(content),
                               static_cast<std::size_t>(xmlBufferLength(buffer_.get())))
                 : std::string();
}

}  // namespace varrowick::livelink::detail
