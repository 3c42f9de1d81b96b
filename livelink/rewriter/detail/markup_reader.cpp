#include "livelink/rewriter/detail/markup_reader.h"

#include "livelink/rewriter/detail/document_type_text.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "livelink/rewriter/rewrite_error.h"
#include "platform/markup/syntax/markup_error.h"
#include "platform/markup/syntax/markup_limits.h"

namespace varrowick::livelink::detail {
namespace {

std::string copy(const xmlChar* text) {
  return text ? std::string(reinterpret_cast<const char*>(text)) : "";
}

void initialise_libxml2_once() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

}  // namespace

MarkupReader::MarkupReader(std::string_view text) : text_(text) {
  initialise_libxml2_once();
  if (text_.empty()) {
    throw RewriteError("markup is not well-formed: the text is empty");
  }
  // No XML text holds a NUL character; leading NULs would also make libxml2 take the text for
  // UTF-16 or UCS-4 and fail with a message of its own on standard error.
  if (const auto nul = text_.find('\0'); nul != std::string::npos) {
    throw RewriteError("markup is not well-formed: a NUL character at byte " + std::to_string(nul));
  }
  // The loader's limits hold here too: libxml2 takes time quadratic in the attributes of one element.
  try {
    ::platform::markup::check_markup_limits(text_);
  } catch (const ::platform::markup::MarkupError& error) {
    throw RewriteError(std::string("markup is too large: ") + error.what());
  }
  if (const std::string_view written = written_document_type(text_); !written.empty()) {
    document_type_end_ = static_cast<std::size_t>(written.data() - text_.data()) + written.size();
  }
  // The text is already decoded: an encoding named in its XML declaration is ignored. Nothing is
  // fetched from the network for a document type or an entity.
  reader_.reset(xmlReaderForIO(&MarkupReader::Feed, nullptr, this, nullptr, "UTF-8",
                               XML_PARSE_IGNORE_ENC | XML_PARSE_NONET));
  if (!reader_) {
    throw RewriteError("the XML reader could not be created");
  }
  xmlTextReaderSetStructuredErrorHandler(reader_.get(), &MarkupReader::on_error, this);
}

int MarkupReader::Feed(void* self, char* buffer, int length) {
  auto& reader = *static_cast<MarkupReader*>(self);
  const std::string_view rest = std::string_view(reader.text_).substr(reader.fed_);
  std::size_t size = std::min(rest.size(), static_cast<std::size_t>(std::max(length, 0)));
  if (reader.fed_ < reader.document_type_end_) {
    size = std::min(size, reader.document_type_end_ - reader.fed_);
  } else if (const auto close = rest.substr(0, size).find('>'); close != std::string_view::npos) {
    size = close + 1;
  }
  std::memcpy(buffer, rest.data(), size);
  reader.fed_ += size;
  return static_cast<int>(size);
}

void MarkupReader::on_error(void* self, xmlErrorPtr error) {
  auto& reader = *static_cast<MarkupReader*>(self);
  // Warnings do not stop the copy. Neither does a namespace name that does not parse as a URI:
  // libxml2 reports it as an error and reads on, but namespace names are only compared as texts,
  // and it does not check names declared by document-type defaults at all.
  if (error == nullptr || error->level < XML_ERR_ERROR || error->code == XML_WAR_NS_URI || reader.error_) {
    return;
  }
  // libxml2's message quotes names from the markup, which may be long: it is quoted as an excerpt.
  std::string message = error->message ? error->message : "unknown error";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
  reader.error_ = "markup is not well-formed (line " + std::to_string(error->line) + ", column " +
                  std::to_string(error->int2) + "): " + ::platform::markup::excerpt(message);
}

bool MarkupReader::read() {
  const int result = xmlTextReaderRead(reader_.get());
  if (error_) {
    throw RewriteError(*error_);
  }
  if (result < 0) {
    throw RewriteError("markup is not well-formed: the XML reader stopped");
  }
  // Taken from a node: asking the reader for its document would make it keep (and leak) it.
  if (const xmlNode* node = xmlTextReaderCurrentNode(reader_.get()); result == 1 && node != nullptr) {
    document_ = node->doc;
  }
  return result == 1;
}

xmlReaderTypes MarkupReader::node_type() const {
  return static_cast<xmlReaderTypes>(xmlTextReaderNodeType(reader_.get()));
}

std::string MarkupReader::Name() const {
  return copy(xmlTextReaderConstName(reader_.get()));
}
std::string MarkupReader::prefix() const {
  return copy(xmlTextReaderConstPrefix(reader_.get()));
}
std::string MarkupReader::local_name() const {
  return copy(xmlTextReaderConstLocalName(reader_.get()));
}
std::string MarkupReader::namespace_name() const {
  return copy(xmlTextReaderConstNamespaceUri(reader_.get()));
}
std::string MarkupReader::Value() const {
  const xmlChar* value = xmlTextReaderConstValue(reader_.get());
  const xmlNode* node = xmlTextReaderCurrentNode(reader_.get());
  if (value == nullptr || node == nullptr || node->type != XML_NAMESPACE_DECL ||
      xmlStrchr(value, '&') == nullptr) {
    return copy(value);
  }
  // Unlike other attribute values, a namespace declaration's value comes as written, its character
  // and entity references still in it ("&#38;" for "&amp;"): resolve them as the parser does for
  // ordinary attributes.
  xmlDocPtr doc = document_;
  std::unique_ptr<xmlNode, decltype(&xmlFreeNodeList)> parts(xmlStringGetNodeList(doc, value),
                                                             &xmlFreeNodeList);
  std::unique_ptr<xmlChar, void (*)(xmlChar*)> text(xmlNodeListGetString(doc, parts.get(), 1),
                                                    [](xmlChar* chars) { xmlFree(chars); });
  return copy(text.get());
}
bool MarkupReader::is_empty_element() const {
  return xmlTextReaderIsEmptyElement(reader_.get()) == 1;
}
bool MarkupReader::move_to_next_attribute() {
  return xmlTextReaderMoveToNextAttribute(reader_.get()) == 1;
}
void MarkupReader::move_to_element() {
  xmlTextReaderMoveToElement(reader_.get());
}

// libxml2 keeps the internal subset only as parsed declarations: written out again, they would differ
// from the text in their bytes (each declaration on a line of its own). The reader has read the whole
// declaration by now, so the text holds it complete.
std::string MarkupReader::document_type() const {
  const std::string_view written = written_document_type(text_);
  if (written.empty()) {
    throw RewriteError("markup is not well-formed: the document type is not where the reader found it");
  }
  return std::string(written);
}

}  // namespace varrowick::livelink::detail
